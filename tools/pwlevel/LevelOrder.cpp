// Which sections and levels the game can reach, asked through its own level
// manager: a section can be entered when its chapter and level are in range
// and both maps are found on the search paths.
#include "LevelOrder.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <system_error>

#include "ContentFolder.h"
#include "data/ChapterLevelManager.h"
#include "engine/platform/FileUtils.h"

namespace pw::level {
namespace {

namespace fs = std::filesystem;

std::string levelName(int chapter, int level)
{
    return std::to_string(chapter) + "-" + std::to_string(level);
}

// The file a problem about the section is filed under: its black map, or the
// white one when only that exists.
std::string fileOf(const ContentFolder& content, const SectionId& id)
{
    const std::string black = content.getPath(id.getMapFile(MapWorld::Black));
    if (FileUtils::getInstance().isFileExist(black)) return black;
    return content.getPath(id.getMapFile(MapWorld::White));
}

} // namespace

std::vector<SectionId> LevelOrder::findSections(const ContentFolder& content, LevelProblems& problems)
{
    std::set<SectionId> found;
    const fs::path dir = content.getPath("map");
    std::error_code ec;
    std::vector<fs::path> files;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        if (it->path().extension() == ".tmx") files.push_back(it->path());
    }
    if (ec) problems.push_back({dir.string(), "cannot be listed: " + ec.message()});
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files) {
        if (auto name = parseMapFileName(file.filename().string())) {
            found.insert(name->id);
        } else {
            problems.push_back({file.string(), "not named C_L_S_black.tmx or C_L_S_white.tmx (numbers from 1, no "
                                               "leading zero): the game never loads it"});
        }
    }
    if (found.empty() && !ec) problems.push_back({dir.string(), "holds no section maps"});
    return std::vector<SectionId>(found.begin(), found.end());
}

void LevelOrder::check(const ContentFolder& content, const std::vector<SectionId>& sections,
                       LevelProblems& problems, std::vector<std::string>* notes)
{
    const ChapterLevelManager& levels = ChapterLevelManager::getInstance();
    // (chapter, level) -> the sections named by files, in order.
    std::map<std::pair<int, int>, std::vector<int>> byLevel;
    for (const SectionId& id : sections) {
        if (id.chapter > levels.getMaxChapter()) {
            problems.push_back({fileOf(content, id), "chapter " + std::to_string(id.chapter) +
                                                         " is past the game's last chapter (" +
                                                         std::to_string(levels.getMaxChapter()) +
                                                         "): the game never enters it"});
            continue;
        }
        if (id.level > levels.getMaxLevel()) {
            problems.push_back({fileOf(content, id), "level " + std::to_string(id.level) +
                                                         " is past the last level of a chapter (" +
                                                         std::to_string(levels.getMaxLevel()) +
                                                         "): the game never enters it"});
            continue;
        }
        byLevel[{id.chapter, id.level}].push_back(id.section);
    }

    // Sections: the game starts a level at section 1 and goes on while the
    // next one can be entered, so every section past the first gap is lost.
    std::map<int, std::pair<int, int>> playable; // selection index -> (chapter, level)
    for (const auto& [key, numbers] : byLevel) {
        const auto [chapter, level] = key;
        int gap = 0;
        for (int s = 1; gap == 0 && s <= numbers.back(); ++s) {
            if (!levels.canEnter(chapter, level, s)) gap = s;
        }
        for (int s : numbers) {
            if (gap == 0 || s <= gap) continue;
            const SectionId id{chapter, level, s};
            const SectionId missing{chapter, level, gap};
            problems.push_back({fileOf(content, id), "section " + std::to_string(s) + " of level " +
                                                         levelName(chapter, level) + " is never reached: section " +
                                                         std::to_string(gap) + " cannot be entered (it needs " +
                                                         missing.getMapFile(MapWorld::Black) + " and " +
                                                         missing.getMapFile(MapWorld::White) + ")"});
        }
        if (gap != 1) playable[levels.convertChapterLevelToIndex(chapter, level)] = key;
    }

    // Levels: the check point moves one index on when a level is finished.
    // A chapter with no level at all, or whose last levels are not drawn yet,
    // is one still being made: the chapters after it are whole and in order,
    // and wait for it (a note, not a problem); a hole between levels of a
    // chapter is a fault of the maps. So are a chapter's first levels, drawn
    // by other hands than its later ones: those wait for them.
    std::map<int, int> lastMade; // chapter -> its last playable level
    std::map<int, int> firstMade; // chapter -> its first playable level
    for (const auto& entry : playable) {
        int& last = lastMade[entry.second.first];
        last = std::max(last, entry.second.second);
        firstMade.emplace(entry.second.first, entry.second.second);
    }
    int expected = 1;
    for (const auto& [index, key] : playable) {
        while (index > expected) {
            int chapter = 0;
            int level = 0;
            levels.convertIndexToChapterLevel(expected, chapter, level);
            const auto made = lastMade.find(chapter);
            const int first = made == lastMade.end() ? 0 : firstMade[chapter];
            if (made != lastMade.end() && level < first) {
                if (notes) {
                    notes->push_back("levels " + levelName(chapter, first) + " onwards wait for levels " +
                                     levelName(chapter, level) + " to " + levelName(chapter, first - 1) +
                                     ", not made yet: the selection order reaches them once those are made");
                }
                expected = levels.convertChapterLevelToIndex(chapter, first);
                continue;
            }
            if (made != lastMade.end() && level <= made->second) break;
            if (notes) {
                const std::string waitedFor =
                    made == lastMade.end()
                        ? "chapter " + std::to_string(chapter) + ", which has no level yet"
                        : "levels " + levelName(chapter, level) + " to " +
                              levelName(chapter, levels.getMaxLevel()) + ", not made yet";
                notes->push_back("chapter " + std::to_string(key.first) + " waits for " + waitedFor +
                                 ": the selection order reaches it once chapter " + std::to_string(chapter) +
                                 " is made");
            }
            expected = levels.convertChapterLevelToIndex(chapter + 1, 1);
        }
        if (index == expected) {
            ++expected;
            continue;
        }
        int chapter = 0;
        int level = 0;
        levels.convertIndexToChapterLevel(expected, chapter, level);
        const SectionId first{key.first, key.second, 1};
        const SectionId hole{chapter, level, 1};
        problems.push_back({fileOf(content, first), "level " + levelName(key.first, key.second) +
                                                        " is never reached in the selection order: level " +
                                                        levelName(chapter, level) + " before it has no first " +
                                                        "section (it needs " + hole.getMapFile(MapWorld::Black) +
                                                        " and " + hole.getMapFile(MapWorld::White) + ")"});
    }
}

} // namespace pw::level
