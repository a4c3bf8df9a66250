// A level section as the game numbers it, chapter_level_section, and the names
// of its two maps. The game builds those names without zero padding, so a
// name is read back only when it is exactly what the game would ask for.
#pragma once

#include <compare>
#include <optional>
#include <string>
#include <string_view>

namespace pw::level {

enum class MapWorld { Black, White };

struct SectionId {
    int chapter = 0;
    int level = 0;
    int section = 0;

    // "1_2_1".
    std::string getName() const;
    // "map/1_2_1_black.tmx", relative to the content folder, as the game asks for it.
    std::string getMapFile(MapWorld world) const;

    auto operator<=>(const SectionId&) const = default;
};

// "C_L_S" with each number at least 1, written without a leading zero.
std::optional<SectionId> parseSectionId(std::string_view text);

struct MapFileName {
    SectionId id;
    MapWorld world = MapWorld::Black;
};

// "C_L_S_black.tmx" or "C_L_S_white.tmx" (a file name, no folder).
std::optional<MapFileName> parseMapFileName(std::string_view fileName);

const char* getWorldName(MapWorld world);

} // namespace pw::level
