// Decoding the text of a tile layer's <data> into gids: CSV, base64, base64
// with zlib or gzip. The decoder never produces more than the layer's cells,
// so a small file cannot make it allocate a huge layer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace pw {

// encoding "csv" or "base64"; compression "", "zlib" or "gzip". On success
// gids holds exactly cellCount values; otherwise false with error saying why.
bool decodeTMXLayerData(std::string_view encoding, std::string_view compression, std::string_view text,
                        std::size_t cellCount, std::vector<std::uint32_t>& gids, std::string& error);


} // namespace pw
