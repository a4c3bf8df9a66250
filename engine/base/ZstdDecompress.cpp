#include "engine/base/ZstdDecompress.h"

#include <zstd.h>

#include <algorithm>
#include <memory>

namespace pw {

bool decompressZstd(const std::vector<unsigned char>& in, std::size_t maxSize, std::vector<unsigned char>& out)
{
    out.clear();
    if (in.empty()) return false;
    std::unique_ptr<ZSTD_DStream, decltype(&ZSTD_freeDStream)> stream(ZSTD_createDStream(), ZSTD_freeDStream);
    if (!stream || ZSTD_isError(ZSTD_initDStream(stream.get()))) return false;
    // The window a frame may ask for is bounded too, or a header alone could
    // make the decoder reserve gigabytes.
    ZSTD_DCtx_setParameter(stream.get(), ZSTD_d_windowLogMax, 27);

    ZSTD_inBuffer input{in.data(), in.size(), 0};
    const std::size_t limit = maxSize + 1; // one byte past the ceiling tells a stream that is too long
    std::size_t hint = 1;                  // nonzero: a frame is unfinished
    while (input.pos < input.size || hint != 0) {
        const std::size_t have = out.size();
        if (have >= limit) return false;
        const std::size_t chunk = std::min<std::size_t>(limit - have, std::max<std::size_t>(have, 4096));
        out.resize(have + chunk);
        ZSTD_outBuffer output{out.data() + have, chunk, 0};
        const std::size_t inBefore = input.pos;
        hint = ZSTD_decompressStream(stream.get(), &output, &input);
        out.resize(have + output.pos);
        if (ZSTD_isError(hint)) return false;
        // Neither side moved: the input ended inside a frame.
        if (output.pos == 0 && input.pos == inBefore) return false;
    }
    return out.size() <= maxSize;
}

} // namespace pw
