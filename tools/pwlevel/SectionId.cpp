// Section numbers and map file names, built by the game's own rule.
#include "SectionId.h"


#include "data/ChapterLevelManager.h"

namespace pw::level {
namespace {

// A positive number without sign or leading zero, small enough for an int.
std::optional<int> parseNumber(std::string_view text)
{
    // Nine digits at most keep the value at or below 999999999, so the int arithmetic below cannot
    // overflow. Refusing a leading '0' turns away "01" and also "0" itself, which makes 1 the
    // smallest number accepted.
    if (text.empty() || text.front() == '0' || text.size() > 9) return std::nullopt;
    int value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

} // namespace

std::string SectionId::getName() const
{
    return ChapterLevelManager::getSectionName(chapter, level, section);
}

std::string SectionId::getMapFile(MapWorld world) const
{
    return ChapterLevelManager::getInstance().getStoryMapFileName(world == MapWorld::Black ? 0 : 1, chapter, level,
                                                                  section);
}

// Splits at the first two underscores only. The third part is everything after the second one, so
// "1_2_1_4" fails because parseNumber meets an underscore in "1_4", and "1__1" fails because its
// middle part is empty.
std::optional<SectionId> parseSectionId(std::string_view text)
{
    const std::size_t first = text.find('_');
    if (first == std::string_view::npos) return std::nullopt;
    const std::size_t second = text.find('_', first + 1);
    if (second == std::string_view::npos) return std::nullopt;
    const auto chapter = parseNumber(text.substr(0, first));
    const auto level = parseNumber(text.substr(first + 1, second - first - 1));
    const auto section = parseNumber(text.substr(second + 1));
    if (!chapter || !level || !section) return std::nullopt;
    return SectionId{*chapter, *level, *section};
}

std::optional<MapFileName> parseMapFileName(std::string_view fileName)
{
    constexpr std::string_view kBlack = "_black.tmx";
    constexpr std::string_view kWhite = "_white.tmx";
    MapFileName out;
    std::string_view stem;
    // The suffix must match in full and in lower case. Its leading underscore is cut off too, so
    // "1_2_1_black.tmx" leaves the stem "1_2_1", which parseSectionId then judges by its own
    // strict rule.
    if (fileName.ends_with(kBlack)) {
        out.world = MapWorld::Black;
        stem = fileName.substr(0, fileName.size() - kBlack.size());
    } else if (fileName.ends_with(kWhite)) {
        out.world = MapWorld::White;
        stem = fileName.substr(0, fileName.size() - kWhite.size());
    } else {
        return std::nullopt;
    }
    const auto id = parseSectionId(stem);
    if (!id) return std::nullopt;
    out.id = *id;
    return out;
}

const char* getWorldName(MapWorld world)
{
    return world == MapWorld::Black ? "black" : "white";
}

} // namespace pw::level
