#include "engine/base/Inflate.h"

#include <zlib.h>

#include <algorithm>
#include <climits>

namespace pw {

bool inflateBytes(const std::vector<unsigned char>& in, std::size_t maxSize, std::vector<unsigned char>& out)
{
    out.clear();
    if (in.empty() || in.size() > UINT_MAX) return false;
    z_stream stream{};
    // 15 + 32: the largest window, and the zlib or gzip header recognised by itself.
    if (inflateInit2(&stream, 15 + 32) != Z_OK) return false;
    stream.next_in = const_cast<Bytef*>(in.data());
    stream.avail_in = static_cast<uInt>(in.size());

    // Grow the output as it comes, one spare byte past the limit to notice
    // a stream that is too long, so that a tiny stream claiming a huge layer
    // never reserves the whole layer up front.
    const std::size_t limit = maxSize + 1;
    int status = Z_OK;
    while (status == Z_OK) {
        const std::size_t have = out.size();
        if (have >= limit) break;
        const std::size_t chunk = std::min<std::size_t>(limit - have, std::max<std::size_t>(have, 4096));
        out.resize(have + chunk);
        stream.next_out = out.data() + have;
        stream.avail_out = static_cast<uInt>(chunk);
        status = inflate(&stream, Z_NO_FLUSH);
        out.resize(have + (chunk - stream.avail_out));
        if (status == Z_BUF_ERROR && stream.avail_out != 0) break; // input ran out: truncated
        if (status == Z_BUF_ERROR) status = Z_OK;
    }
    inflateEnd(&stream);
    return status == Z_STREAM_END && out.size() <= maxSize;
}

} // namespace pw
