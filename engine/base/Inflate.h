// zlib and gzip streams to bytes, with a ceiling, for compressed map layers and
// embedded pictures: a tiny stream claiming a huge size never gets the memory.
#pragma once

#include <cstddef>
#include <vector>

namespace pw {

// False for a broken or truncated stream, or one that inflates past maxSize.
bool inflateBytes(const std::vector<unsigned char>& in, std::size_t maxSize, std::vector<unsigned char>& out);

} // namespace pw
