// The story's numbering and the level flow across section, level and chapter
// ends: which maps a level loads, when a section can be entered, and where
// "next" leads from the last level.
#include "data/ChapterLevelManager.h"

#include <gtest/gtest.h>

#include <climits>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/platform/FileUtils.h"
#include "engine/platform/ScratchDir.h"

namespace pw {
namespace {

using pw::test::ScratchDir;

// The user data's rule without the user file: a stored section, else 1 up to
// the check point and 0 beyond it.
class FakeProgress : public ChapterLevelManager::ProgressSource {
public:
    int getCheckPoint() const override { return checkPoint; }
    // A stored section wins even beyond the check point. Without one, level 2-1 has index 1 + 8 *
    // 1 = 9, so it reads 1 at check point 9 and 0 at check point 8.
    int getSection(int chapter, int level) const override
    {
        auto it = sections.find({chapter, level});
        if (it != sections.end()) return it->second;
        return level + 8 * (chapter - 1) <= checkPoint ? 1 : 0;
    }

    // An index counted from 1 across all chapters; the starting value opens level 1-1 alone.
    int checkPoint = 1;
    // Keyed by chapter, then level.
    std::map<std::pair<int, int>, int> sections;
};

class TestManager : public ChapterLevelManager {
public:
    // The manager is given the address of the source, so the source must outlive it.
    explicit TestManager(const ProgressSource& source) { setProgressSource(&source); }
};

// A story with four levels to a chapter, to show that every conversion
// follows getMaxLevel rather than a fixed eight.
class ShortChapterManager : public TestManager {
public:
    using TestManager::TestManager;
    // With four levels, index 5 is already level 2-1, where the usual eight would make it 1-5.
    int getMaxLevel() const override { return 4; }
};

// Each test runs against a scratch directory as the sole search path, so the maps a level can find
// are exactly those the test has added.
class ChapterLevelManagerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(scratch.isValid());
        // The search paths belong to a singleton, so they are saved before being replaced and
        // restored in TearDown.
        savedSearchPaths = FileUtils::getInstance().getSearchPaths();
        FileUtils::getInstance().setSearchPaths({scratch.path()});
    }
    void TearDown() override { FileUtils::getInstance().setSearchPaths(savedSearchPaths); }

    // A bare root element is enough, since these tests ask whether a map is there and do not load
    // it.
    void addMap(const std::string& name) { scratch.write("map/" + name + ".tmx", "<map/>"); }
    // Adds both worlds' maps of a section: 1, 2, 1 gives 1_2_1_black and 1_2_1_white.
    void addSection(int chapter, int level, int section)
    {
        const std::string stem = std::to_string(chapter) + "_" + std::to_string(level) + "_" + std::to_string(section);
        addMap(stem + "_black");
        addMap(stem + "_white");
    }

    ScratchDir scratch;
    std::vector<std::string> savedSearchPaths;
    FakeProgress progress;
    // Declared after progress, so it is built later and destroyed earlier than the source it
    // points to.
    TestManager manager{progress};
};

TEST_F(ChapterLevelManagerTest, IndexAndChapterLevelConvertBothWays)
{
    struct Case {
        int index;
        int chapter;
        int level;
    };
    // The pairs fit chapter = (index - 1) / 8 + 1 and level = (index - 1) % 8 + 1. For 16 that is
    // 15 / 8 + 1 = 2 and 15 % 8 + 1 = 8. For -8, -9 / 8 is cut to -1 and the remainder is -1,
    // which gives 0 and 0.
    const Case cases[] = {
        {1, 1, 1}, {8, 1, 8}, {9, 2, 1}, {16, 2, 8}, {32, 4, 8},
        {33, 5, 1},  // one past the last level: a chapter that has no maps
        {0, 1, 0},   // remainders keep the dividend's sign
        {-8, 0, 0},  // the current pair before the selection screen sets one
        {-9, 0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        // No case expects -100, so an output that is left unwritten fails the check.
        int chapter = -100;
        int level = -100;
        manager.convertIndexToChapterLevel(c.index, chapter, level);
        EXPECT_EQ(chapter, c.chapter);
        EXPECT_EQ(level, c.level);
        EXPECT_EQ(manager.convertIndexToChapter(c.index), c.chapter);
        EXPECT_EQ(manager.convertIndexToLevel(c.index), c.level);
        EXPECT_EQ(manager.convertChapterLevelToIndex(c.chapter, c.level), c.index);
    }
}

TEST_F(ChapterLevelManagerTest, HugeNumbersStayOutOfRangeInsteadOfWrapping)
{
    // The plain product, about eight times INT_MAX, does not fit in an int; the result stops at
    // the limit, since a wrapped one could land on a real level.
    EXPECT_EQ(manager.convertChapterLevelToIndex(INT_MAX, 8), INT_MAX);
    EXPECT_EQ(manager.convertChapterLevelToIndex(INT_MIN, 1), INT_MIN);
    EXPECT_GT(manager.convertIndexToChapter(INT_MAX), manager.getMaxChapter());
    EXPECT_LT(manager.convertIndexToChapter(INT_MIN), 1);

    manager.setCurrentChapterLevel(INT_MAX, 8);
    // Stepping on from a huge chapter must stay past the end as well, and not come round to a
    // chapter that can be played.
    manager.setCurrentChapterLevelNext();
    EXPECT_GT(manager.getCurrentChapter(), manager.getMaxChapter());
    EXPECT_FALSE(manager.canEnter());
}

TEST_F(ChapterLevelManagerTest, FreshManagerPointsAtNoLevel)
{
    EXPECT_EQ(manager.getMaxChapterLevelIndex(), 32);
    EXPECT_EQ(manager.getMaxChapter(), 4);
    EXPECT_EQ(manager.getMaxLevel(), 8);
    EXPECT_EQ(manager.getCurrentChapter(), 0);
    EXPECT_EQ(manager.getCurrentLevel(), 0);
    // The pair 0, 0 gives 8 * (0 - 1) + 0 = -8.
    EXPECT_EQ(manager.getCurrentChapterLevelIndex(), -8);
    // Level 1-1 does have its maps, so the refusal comes from the current pair 0, 0 and not from
    // an empty directory.
    addSection(1, 1, 1);
    EXPECT_FALSE(manager.canEnter());
}

TEST_F(ChapterLevelManagerTest, NextCrossesLevelAndChapterEndsAndRunsPastTheLastLevel)
{
    struct Step {
        int chapter;
        int level;
        int nextChapter;
        int nextLevel;
    };
    // A level end carries into the next chapter, as 1-8 to 2-1. The last row shows that the
    // story's end is not clamped: 4-8 leads to 5-1.
    const Step steps[] = {
        {1, 1, 1, 2}, {1, 7, 1, 8}, {1, 8, 2, 1}, {2, 8, 3, 1}, {3, 8, 4, 1}, {4, 7, 4, 8}, {4, 8, 5, 1},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(std::to_string(s.chapter) + "-" + std::to_string(s.level));
        manager.setCurrentChapterLevel(s.chapter, s.level);
        EXPECT_EQ(manager.getNextChapter(), s.nextChapter);
        EXPECT_EQ(manager.getNextLevel(), s.nextLevel);
        EXPECT_EQ(manager.isCurrentMax(), s.chapter == 4 && s.level == 8);
        // The getters above just look ahead; this call makes the move, and the current pair must
        // then match what they said.
        manager.setCurrentChapterLevelNext();
        EXPECT_EQ(manager.getCurrentChapter(), s.nextChapter);
        EXPECT_EQ(manager.getCurrentLevel(), s.nextLevel);
    }

    // Beyond the ending there is nothing to play, even if stray maps exist.
    addSection(5, 1, 1);
    // The current level is 5-1 after the last step, index 33. With this check point its section
    // reads 1 and its maps exist, so the chapter limit alone is left to refuse it.
    progress.checkPoint = 33;
    EXPECT_FALSE(manager.canEnter());
    // Being past the last level is not the same as being on it.
    EXPECT_FALSE(manager.isCurrentMax());
}

TEST_F(ChapterLevelManagerTest, MapNamesCarryChapterLevelSectionAndWorld)
{
    struct Case {
        int world;
        int chapter;
        int level;
        int section;
        const char* name;
    };
    const Case cases[] = {
        {0, 2, 3, 1, "map/2_3_1_black.tmx"},
        {1, 2, 3, 1, "map/2_3_1_white.tmx"},
        {7, 4, 8, 12, "map/4_8_12_white.tmx"}, // any world but 0 is the white one
        {0, 1, 0, 0, "map/1_0_0_black.tmx"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(manager.getStoryMapFileName(c.world, c.chapter, c.level, c.section), c.name);
    }

    manager.setCurrentChapterLevel(3, 2);
    // The current map name takes its section from the progress source, so the stored 4 must appear
    // in it.
    progress.sections[{3, 2}] = 4;
    EXPECT_EQ(manager.getCurrentStoryMapFileName(0), "map/3_2_4_black.tmx");
    EXPECT_EQ(manager.getCurrentStoryMapFileName(1), "map/3_2_4_white.tmx");
}

TEST_F(ChapterLevelManagerTest, ASectionNeedsBothMapsAndALevelInsideTheStory)
{
    addSection(1, 1, 1);
    addSection(1, 1, 2);
    addMap("1_2_1_black"); // its white map is missing
    // This section and the next have both maps but lie outside the story, in chapter 5 and at
    // level 9, so a refusal shows the upper limits at work.
    addSection(5, 1, 1);
    addSection(1, 9, 1);
    addSection(1, 0, 1);

    struct Case {
        int chapter;
        int level;
        int section;
        bool canEnter;
    };
    const Case cases[] = {
        {1, 1, 1, true}, {1, 1, 2, true}, {1, 1, 3, false}, {1, 1, 0, false}, {1, 2, 1, false},
        {5, 1, 1, false}, {1, 9, 1, false},
        {1, 0, 1, true}, // no lower bound: only the maps decide
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.chapter) + "_" + std::to_string(c.level) + "_" + std::to_string(c.section));
        EXPECT_EQ(manager.canEnter(c.chapter, c.level, c.section), c.canEnter);
    }
}

TEST_F(ChapterLevelManagerTest, SectionsAdvanceUntilTheLastOneAndProgressGatesLevels)
{
    addSection(1, 1, 1);
    addSection(1, 1, 2);
    addSection(1, 2, 1);
    manager.setCurrentChapterLevel(1, 1);

    EXPECT_TRUE(manager.canEnter());
    EXPECT_EQ(manager.getCurrentSection(), 1);
    // Section 2 has maps, so there is one to go on to. With 2 stored below, the next would be 3,
    // which has none.
    EXPECT_TRUE(manager.hasNextSection());
    progress.sections[{1, 1}] = 2;
    EXPECT_TRUE(manager.canEnter());
    EXPECT_FALSE(manager.hasNextSection()); // last section of the level

    // Level 2 has maps but lies beyond the check point, so its section reads 0.
    EXPECT_EQ(manager.getSectionByChapterLevel(1, 2), 0);
    // Without a section argument the progress source supplies it: here 0, for which no maps were
    // added. Raising the check point to 2 turns it into 1, and the same call succeeds.
    EXPECT_FALSE(manager.canEnter(1, 2));
    progress.checkPoint = 2;
    EXPECT_TRUE(manager.canEnter(1, 2));
}

TEST_F(ChapterLevelManagerTest, LatestAndCompletedFollowTheCheckPoint)
{
    struct Case {
        int checkPoint;
        int latestChapter;
        int latestLevel;
        int completedChapter;
        int completedLevel;
    };
    // Completed is the level just before the check point: 9 gives index 8, level 1-8, and 33 gives
    // index 32, level 4-8. Check point 1 gives index 0, which converts to chapter 1, level 0.
    const Case cases[] = {
        {1, 1, 1, 1, 0}, // nothing completed yet
        {9, 2, 1, 1, 8},
        {32, 4, 8, 4, 7},
        {33, 5, 1, 4, 8}, // the whole story done
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.checkPoint);
        progress.checkPoint = c.checkPoint;
        EXPECT_EQ(manager.getLatestChapterLevelIndex(), c.checkPoint);
        EXPECT_EQ(manager.getLatestChapter(), c.latestChapter);
        EXPECT_EQ(manager.getLatestLevel(), c.latestLevel);
        EXPECT_EQ(manager.getCompletedChapter(), c.completedChapter);
        EXPECT_EQ(manager.getCompletedLevel(), c.completedLevel);

        manager.setCurrentChapterLevel(1, 1);
        // Level 1-1 has index 1, so it is the latest one in the first row alone.
        EXPECT_EQ(manager.isCurrentLatest(), c.checkPoint == 1);
        manager.setCurrentChapterLevelByLatest();
        EXPECT_EQ(manager.getCurrentChapter(), c.latestChapter);
        EXPECT_EQ(manager.getCurrentLevel(), c.latestLevel);
        EXPECT_TRUE(manager.isCurrentLatest());
    }
    // The check point is still 33 from the last row, yet chapters outside the story, 0, 5 and 100,
    // are accepted too.
    for (int chapter : {0, 1, 4, 5, 100}) EXPECT_TRUE(manager.canUnlockChapter(chapter));
}

TEST_F(ChapterLevelManagerTest, SetByIndexStoresTheConvertedPairUnchecked)
{
    // 20 is two full chapters of eight and four more, so 3-4.
    manager.setCurrentChapterLevel(20);
    EXPECT_EQ(manager.getCurrentChapter(), 3);
    EXPECT_EQ(manager.getCurrentLevel(), 4);
    // The form with two arguments keeps the pair as given, even a chapter past the end and a
    // negative level.
    manager.setCurrentChapterLevel(9, -3);
    EXPECT_EQ(manager.getCurrentChapter(), 9);
    EXPECT_EQ(manager.getCurrentLevel(), -3);
}

TEST_F(ChapterLevelManagerTest, ConversionsAndLimitsFollowTheChapterLength)
{
    ShortChapterManager shortManager(progress);
    // 4 * (2 - 1) + 1 = 5; with eight levels to a chapter it would be 9.
    EXPECT_EQ(shortManager.convertChapterLevelToIndex(2, 1), 5);
    EXPECT_EQ(shortManager.convertIndexToChapter(5), 2);
    EXPECT_EQ(shortManager.convertIndexToLevel(5), 1);

    shortManager.setCurrentChapterLevel(1, 4);
    shortManager.setCurrentChapterLevelNext();
    EXPECT_EQ(shortManager.getCurrentChapter(), 2);
    EXPECT_EQ(shortManager.getCurrentLevel(), 1);

    addSection(1, 5, 1);
    // The same maps and progress serve both managers. Level 5 lies within eight but beyond four,
    // so the answers differ by chapter length alone.
    EXPECT_TRUE(manager.canEnter(1, 5, 1));
    EXPECT_FALSE(shortManager.canEnter(1, 5, 1));
}

} // namespace
} // namespace pw
