/*
 * Converts between a chapter and level pair and one running index, and steps to neighbouring
 * levels by going through that index. The current pair lives in the manager, while check point and
 * section come from a progress source asked on each call. Whether a section can be played is
 * decided by the upper limits and by probing for its two map files, whose names are built here.
 * Setters and conversions accept numbers past the end, so a caller that moves the current level
 * has to ask canEnter before loading it.
 */
#include "data/ChapterLevelManager.h"

#include <climits>
#include <cstdint>

#include "engine/platform/FileUtils.h"
#include "persistence/UserDataManager.h"

namespace pw {
namespace {

// Indices from the selection screen or a save may be anything; the sums are
// done wide and pinned to the int range, so that a huge index stays huge (and
// is refused by canEnter) instead of overflowing into a playable one.
int saturate(std::int64_t value)
{
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return static_cast<int>(value);
}

// Keeps no state: each question goes straight to the user data store, so a change there shows in
// the next answer.
class UserDataProgress final : public ChapterLevelManager::ProgressSource {
public:
    int getCheckPoint() const override { return UserDataManager::getInstance().getCheckPoint(); }
    int getSection(int chapter, int level) const override
    {
        return UserDataManager::getInstance().getSection(chapter, level);
    }
};

} // namespace

ChapterLevelManager& ChapterLevelManager::getInstance()
{
    static ChapterLevelManager* instance = new ChapterLevelManager();
    return *instance;
}

const ChapterLevelManager::ProgressSource& ChapterLevelManager::progress() const
{
    static const UserDataProgress userData;
    // Chosen on each call, so a newly set source counts from the next question on. The fallback is
    // static because a reference to it is returned.
    return _progress ? *_progress : userData;
}

int ChapterLevelManager::convertChapterLevelToIndex(int chapter, int level) const
{
    // Each operand is widened before the arithmetic, since chapter - 1 alone could overflow an
    // int. Chapter 2, level 3 gives 3 + 8 * 1 = 11.
    return saturate(std::int64_t{level} + std::int64_t{getMaxLevel()} * (std::int64_t{chapter} - 1));
}

// Both conversions truncate toward zero with the remainder taking the sign of
// the dividend: index 0 is (1, 0), and a fresh manager's (0, 0) is index -8,
// which converts back to (0, 0).
int ChapterLevelManager::convertIndexToChapter(int index) const
{
    // The length comes from a virtual getter, so zero is possible and must not reach the division.
    // Taking 1 off before dividing and adding it back fits numbers that start at 1: index 8 gives
    // 7 / 8 + 1 = chapter 1, index 9 gives 8 / 8 + 1 = chapter 2.
    const std::int64_t perChapter = getMaxLevel();
    if (perChapter == 0) return 0;
    return saturate((std::int64_t{index} - 1) / perChapter + 1);
}

int ChapterLevelManager::convertIndexToLevel(int index) const
{
    // Must use the same shift as the chapter conversion, or the pair would not convert back: index
    // 8 gives 7 % 8 + 1 = level 8, index 9 gives level 1.
    const std::int64_t perChapter = getMaxLevel();
    if (perChapter == 0) return 0;
    return saturate((std::int64_t{index} - 1) % perChapter + 1);
}

void ChapterLevelManager::convertIndexToChapterLevel(int index, int& chapter, int& level) const
{
    chapter = convertIndexToChapter(index);
    level = convertIndexToLevel(index);
}

int ChapterLevelManager::getSectionByChapterLevel(int chapter, int level) const
{
    return progress().getSection(chapter, level);
}

int ChapterLevelManager::getCurrentSection() const
{
    return getSectionByChapterLevel(getCurrentChapter(), getCurrentLevel());
}

int ChapterLevelManager::getCurrentChapterLevelIndex() const
{
    return convertChapterLevelToIndex(getCurrentChapter(), getCurrentLevel());
}

// Going through the index carries over the chapter end: from (1, 8), index 8 becomes 9, which is
// (2, 1). From (4, 8) it gives chapter 5, which canEnter refuses.
int ChapterLevelManager::getNextChapter() const
{
    return convertIndexToChapter(saturate(std::int64_t{getCurrentChapterLevelIndex()} + 1));
}

int ChapterLevelManager::getNextLevel() const
{
    return convertIndexToLevel(saturate(std::int64_t{getCurrentChapterLevelIndex()} + 1));
}

int ChapterLevelManager::getLatestChapterLevelIndex() const
{
    return progress().getCheckPoint();
}

int ChapterLevelManager::getLatestChapter() const
{
    return convertIndexToChapter(getLatestChapterLevelIndex());
}

int ChapterLevelManager::getLatestLevel() const
{
    return convertIndexToLevel(getLatestChapterLevelIndex());
}

// One index back from the check point, so 9 gives (1, 8). At check point 1 the index is 0, which
// reads as chapter 1, level 0: nothing completed yet.
int ChapterLevelManager::getCompletedChapter() const
{
    return convertIndexToChapter(saturate(std::int64_t{getLatestChapterLevelIndex()} - 1));
}

int ChapterLevelManager::getCompletedLevel() const
{
    return convertIndexToLevel(saturate(std::int64_t{getLatestChapterLevelIndex()} - 1));
}

std::string ChapterLevelManager::getSectionName(int chapter, int level, int section)
{
    return std::to_string(chapter) + "_" + std::to_string(level) + "_" + std::to_string(section);
}

std::string ChapterLevelManager::getCurrentSectionName() const
{
    return getSectionName(getCurrentChapter(), getCurrentLevel(), getCurrentSection());
}

// Only builds the text and looks at no file, so both maps are named even if just one is absent.
std::string ChapterLevelManager::describeMissingMaps(int chapter, int level, int section) const
{
    return "level " + getSectionName(chapter, level, section) + ": its maps " +
           getStoryMapFileName(0, chapter, level, section) + " and " + getStoryMapFileName(1, chapter, level, section) +
           " are missing";
}

std::string ChapterLevelManager::getStoryMapFileName(int world, int chapter, int level, int section) const
{
    return "map/" + getSectionName(chapter, level, section) + (world == 0 ? "_black.tmx" : "_white.tmx");
}

std::string ChapterLevelManager::getCurrentStoryMapFileName(int world) const
{
    return getStoryMapFileName(world, getCurrentChapter(), getCurrentLevel(), getCurrentSection());
}

// No lower bound on purpose: chapter, level or section 0 (a level beyond the
// player's progress reads section 0) is refused only because no map carries it.
bool ChapterLevelManager::canEnter(int chapter, int level, int section) const
{
    // The upper limits hold even where map files for a higher number exist, and they turn away
    // pinned indices before any file is looked up.
    if (chapter > getMaxChapter()) return false;
    if (level > getMaxLevel()) return false;
    const FileUtils& files = FileUtils::getInstance();
    if (!files.isFileExist(getStoryMapFileName(0, chapter, level, section))) return false;
    return files.isFileExist(getStoryMapFileName(1, chapter, level, section));
}

bool ChapterLevelManager::canEnter(int chapter, int level) const
{
    return canEnter(chapter, level, getSectionByChapterLevel(chapter, level));
}

bool ChapterLevelManager::canEnter() const
{
    return canEnter(getCurrentChapter(), getCurrentLevel(), getCurrentSection());
}

// No section count is stored: the next section exists if its two maps do. The section counted from
// is the one the progress source reports for the current level.
bool ChapterLevelManager::hasNextSection() const
{
    return canEnter(getCurrentChapter(), getCurrentLevel(), saturate(std::int64_t{getCurrentSection()} + 1));
}

bool ChapterLevelManager::isCurrentLatest() const
{
    return getCurrentChapterLevelIndex() == getLatestChapterLevelIndex();
}

// The last index is a value of its own, not computed from the other two limits. It agrees with
// them now, as (4, 8) gives 8 + 8 * 3 = 32, and a change to the chapter count or length must
// change it too.
bool ChapterLevelManager::isCurrentMax() const
{
    return getCurrentChapterLevelIndex() == getMaxChapterLevelIndex();
}

bool ChapterLevelManager::canUnlockChapter(int /*chapter*/) const
{
    return true;
}

void ChapterLevelManager::setCurrentChapterLevel(int chapter, int level)
{
    _currentChapter = chapter;
    _currentLevel = level;
}

void ChapterLevelManager::setCurrentChapterLevel(int index)
{
    int chapter = 0;
    int level = 0;
    convertIndexToChapterLevel(index, chapter, level);
    setCurrentChapterLevel(chapter, level);
}

// Does not stop at the last level: (4, 8) is followed by (5, 1), which is stored like any other
// pair.
void ChapterLevelManager::setCurrentChapterLevelNext()
{
    setCurrentChapterLevel(saturate(std::int64_t{getCurrentChapterLevelIndex()} + 1));
}

// Copies the check point as it stands now; later progress does not move the current level.
void ChapterLevelManager::setCurrentChapterLevelByLatest()
{
    setCurrentChapterLevel(getLatestChapter(), getLatestLevel());
}

} // namespace pw
