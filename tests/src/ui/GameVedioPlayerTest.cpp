// The tip video: its address is the endpoint setting and the section, it opens
// in the browser through the opener (never a real one here), the player says
// when nothing could open it, and closing it after a death goes on from the
// check point without counting a recovery.
#include "ui/GameVedioPlayer.h"

#include <gtest/gtest.h>

#include "src/ui/UITestFixture.h"

namespace pw {
namespace {

class GameVedioPlayerTest : public test::UITestFixture {
protected:
    GameVedioPlayer* player() const
    {
        auto players = onScene<GameVedioPlayer>();
        return players.empty() ? nullptr : players.back();
    }
};

TEST_F(GameVedioPlayerTest, TheTipOpensInTheBrowserOrTheScreenSaysItCouldNot)
{
    UserDataManager::getInstance().setCheckPoint(3);
    ChapterLevelManager::getInstance().setCurrentChapterLevel(1, 3);
    const std::string url = UIManager::getCurrentTipsVideoURL();
    EXPECT_EQ(url, platform::ServiceSettings::get().getVideoEndpoint() + "1_3_1.mp4");
    UIManager::getInstance().showCurrentTipsVideo();
    step();
    ASSERT_NE(player(), nullptr);
    EXPECT_EQ(opened, std::vector<std::string>{url});
    EXPECT_NE(player()->getMessage().find("open in your browser"), std::string::npos) << player()->getMessage();

    opener->answer = false;
    player()->playURLVideo(url);
    EXPECT_NE(player()->getMessage().find("No program could open"), std::string::npos);
    EXPECT_NE(player()->getMessage().find(url), std::string::npos) << "the address is named for the player";
}

TEST_F(GameVedioPlayerTest, ClosingAfterADeathGoesOnFromTheCheckPointFreeOfCharge)
{
    UserDataManager& user = UserDataManager::getInstance();
    user.setCurrentRecoverTimes(1);
    game.levelEnded = true;
    UIManager::getInstance().showGameVideo("https://videos.example/1_1_1.mp4");
    step();
    ASSERT_NE(player(), nullptr);
    pad(ControllerKey::A);
    step(2);
    EXPECT_EQ(player(), nullptr);
    EXPECT_EQ(game.asked, std::vector<std::string>{"recover"});
    // The application counts the recovery it is asked for; the video takes it back.
    EXPECT_EQ(user.getCurrentRecoverTimes(), 0);
}

} // namespace
} // namespace pw
