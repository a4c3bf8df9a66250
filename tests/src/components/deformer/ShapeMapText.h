// A deformer's shape map as text, drawn upright ('#' a cell of the shape, any
// other mark open), the way the level tools write them.
#pragma once

#include <string>
#include <vector>

namespace pw::test {

// `tileCount` tiles in the map's one tileset; a '9' in the drawing is a tile
// beyond it.
inline std::string shapeMapText(const std::vector<std::string>& rows, const std::string& icon = "art/icon.png",
                                int tileCount = 2)
{
    const int height = static_cast<int>(rows.size());
    const int width = rows.empty() ? 0 : static_cast<int>(rows.front().size());
    std::string csv;
    for (int r = 0; r < height; ++r) {
        for (int c = 0; c < width; ++c) {
            const char mark = rows[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)];
            csv += mark == '#' ? "1" : mark == '9' ? "9" : "0";
            if (c + 1 < width || r + 1 < height) csv += ",";
        }
        csv += "\n";
    }
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<map version=\"1.10\" orientation=\"orthogonal\" "
           "renderorder=\"right-down\" width=\"" + std::to_string(width) + "\" height=\"" + std::to_string(height) +
           "\" tilewidth=\"64\" tileheight=\"64\" infinite=\"0\">\n <properties>\n  <property name=\"icon\" value=\"" +
           icon + "\"/>\n </properties>\n <tileset firstgid=\"1\" name=\"t\" tilewidth=\"64\" tileheight=\"64\" tilecount=\"" +
           std::to_string(tileCount) + "\" columns=\"" + std::to_string(tileCount) + "\">\n  <image source=\"t.png\" width=\"" +
           std::to_string(64 * tileCount) + "\" height=\"64\"/>\n </tileset>\n <layer id=\"1\" name=\"terrain\" width=\"" +
           std::to_string(width) + "\" height=\"" + std::to_string(height) + "\">\n  <data encoding=\"csv\">\n" + csv +
           "</data>\n </layer>\n</map>\n";
}

} // namespace pw::test
