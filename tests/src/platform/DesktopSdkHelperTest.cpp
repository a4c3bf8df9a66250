// The desktop's services, answered from the player's own file: achievements
// kept there (only the catalogue's), the leaderboard's boards made of the
// records per level, and sharing that opens the game's page in the browser,
// rewarded only when it opened.
#include "platform/DesktopSdkHelper.h"

#include <gtest/gtest.h>

#include <json/value.h>

#include "data/ValueHelper.h"
#include "platform/SdkManager.h"
#include "src/ui/UITestFixture.h"

namespace pw::platform {
namespace {

// Plays the game's screens: a list replaces the one before it, while notices pile up in the order
// they came.
class LocalScreens final : public SdkGameSeam {
public:
    std::vector<std::pair<std::string, bool>> listed;
    std::vector<std::string> notices;
    void showAchievementList(const std::vector<std::pair<std::string, bool>>& achievements) override
    {
        listed = achievements;
    }
    void showNotice(const std::string& key, const std::string& detail) override
    {
        // Key and detail are joined into one string, so a single comparison checks both the kind
        // of notice and what it names.
        notices.push_back(key + ": " + detail);
    }
};

class DesktopSdkHelperTest : public test::UITestFixture {
protected:
    void SetUp() override
    {
        test::UITestFixture::SetUp();
        // The desktop helper is the facade's only adapter, so whatever the facade answers in these
        // tests comes from it.
        facade = std::make_unique<SdkManager>(std::vector<RefPtr<SdkHelper>>{RefPtr<SdkHelper>(DesktopSdkHelper::create())});
        facade->setGameSeam(&screens);
    }

    UserDataManager& user = UserDataManager::getInstance();
    // Declared before the facade, so it is destroyed after it: the facade holds a plain pointer to
    // these screens.
    LocalScreens screens;
    std::unique_ptr<SdkManager> facade;
};

TEST_F(DesktopSdkHelperTest, AchievementsAreKeptInThePlayersFileAndListed)
{
    facade->Achieve("dead_times");
    facade->Achieve("dead_times");
    // A name outside the catalogue must be dropped without an error, and must not turn up as a
    // sixth entry in the list below.
    facade->Achieve("no_such_achievement");
    EXPECT_TRUE(user.hasAchievement("dead_times"));
    EXPECT_FALSE(user.hasAchievement("no_such_achievement"));
    user.save();
    // Saving and loading between the two checks makes the second one ask about the file, not just
    // the memory.
    user.load();
    EXPECT_TRUE(user.hasAchievement("dead_times")) << "not kept in the file";

    EXPECT_TRUE(facade->ShowAchievements());
    ASSERT_EQ(screens.listed.size(), 5u) << "every achievement of the catalogue";
    for (const auto& [name, earned] : screens.listed) EXPECT_EQ(earned, name == "dead_times") << name;
}

TEST_F(DesktopSdkHelperTest, TheBoardsAreThePlayersRecordsPerLevel)
{
    // The level is chosen before the counters run, so the figures below count for chapter 1, level
    // 2.
    ChapterLevelManager::getInstance().setCurrentChapterLevel(1, 2);
    user.addCurrentGameTime(83);
    user.addCurrentDeadTimes(2);
    user.addCurrentJumpTimes(14);
    user.addCurrentFlipTimes(3);
    std::vector<std::string> boards(3);
    facade->setLeaderboardHandler([&boards](const std::string& a, const std::string& b, const std::string& c) {
        for (int i = 0; i < 3; ++i) {
            const std::string& text = i == 0 ? a : i == 1 ? b : c;
            // An answer fills only the board it is for. Skipping the empty texts keeps a later
            // answer from wiping a board that came earlier.
            if (!text.empty()) boards[i] = text;
        }
    });
    facade->queryForLBoardFriends(1, 0);
    facade->queryForLBoardLocation(1, 0);
    facade->queryForLBoardWorld(1, 0);
    EXPECT_TRUE(boards[0].empty()) << "answered at once, not on the main thread's next turn";
    step();
    // 83 seconds are 60 + 23, hence 01:23. The third board joins two counters, jumps and flips, in
    // one line.
    const char* names[] = {"01:23", "2 deaths", "14 jumps, 3 flips"};
    for (int i = 0; i < 3; ++i) {
        const Json::Value board = ValueHelper::convertStringToJson(boards[i]);
        ASSERT_TRUE(board.isArray()) << boards[i];
        ASSERT_EQ(board.size(), 2u) << "the player, then the one level played";
        EXPECT_EQ(board[0]["score"].asInt(), 10101) << "where the player stands";
        // Chapter 1, level 2, section 1 gives 1 * 10000 + 2 * 100 + 1 = 10201.
        EXPECT_EQ(board[1]["score"].asInt(), 10201);
        EXPECT_EQ(board[1]["name"].asString(), names[i]);
    }
    EXPECT_EQ(facade->getBoardTitleKey(1), "board_deaths_title");
}

TEST_F(DesktopSdkHelperTest, SharingOpensTheGamesPageAndOnlyAnOpenedOneEarnsTheReward)
{
    user.setCoins(0);
    // The opener still notes the address when told to fail, so the test can tell a failed attempt
    // from none at all.
    opener->answer = false;
    facade->ShareDownload();
    step();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], ServiceSettings::get().getStorePage());
    EXPECT_EQ(user.getCoins(), 0);
    ASSERT_EQ(screens.notices.size(), 1u);
    EXPECT_EQ(screens.notices[0], "open_failed: " + opened[0]);

    opener->answer = true;
    facade->ShareDownload();
    step();
    // Coins stood at 0 after the failed try, so the whole 100 comes from the second one.
    EXPECT_EQ(user.getCoins(), 100);
    // A saved screenshot is not sent anywhere: the player is told where it is.
    facade->ShareLocalImage("/tmp/shot.png");
    // Only the last notice is compared, because the failed opening's notice is still in the list.
    EXPECT_EQ(screens.notices.back(), "screenshot_saved: /tmp/shot.png");
}

} // namespace
} // namespace pw::platform
