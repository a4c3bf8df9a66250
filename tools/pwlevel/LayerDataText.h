// The cells of a map's terrain layer as text: where they are written in the
// file, and new cells written the way the level scripts write them (CSV, one
// line per row). Replacing only that stretch keeps every other byte of the
// file (tilesets, properties, other layers, objects, the editor's layout).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pw::level {

struct TextSpan {
    std::size_t begin = 0; // the '<' of <data
    std::size_t end = 0;   // just past the '>' closing the element
};

// The <data> element of the first tile layer named `layerName` that the game
// reads (a child of <map> or of its nested <group>s). Nothing when there is
// none or the text breaks off. The text must already have been read as a map:
// this only finds places, it does not judge the XML.
std::optional<TextSpan> findLayerDataSpan(std::string_view xml, std::string_view layerName);

// <data encoding="csv"> with the raw gids row by row (rows joined by ",\n"),
// a line feed and </data>.
std::string writeCsvData(const std::vector<std::uint32_t>& gids, int columns);

} // namespace pw::level
