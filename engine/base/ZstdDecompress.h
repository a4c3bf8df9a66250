// Zstandard frames to bytes, with a ceiling, for map layers the editor saved
// with zstd compression: as with zlib, a tiny frame claiming a huge layer never
// gets the memory up front.
#pragma once

#include <cstddef>
#include <vector>

namespace pw {

// False for a broken or truncated stream, or one that decompresses past maxSize.
// Several frames one after the other are one stream, as the format allows.
bool decompressZstd(const std::vector<unsigned char>& in, std::size_t maxSize, std::vector<unsigned char>& out);

} // namespace pw
