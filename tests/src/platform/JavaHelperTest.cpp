// The game's side of the Java bridge without a Java VM: on desktop every call
// is skipped and login reads false; callbacks from any thread reach the
// listener only on the main thread, at the next frame, in the order they came.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Director.h"
#include "platform/DesktopJavaBridge.h"
#include "platform/JavaHelper.h"
#include "src/platform/RecordingJavaListener.h"

using namespace pw::platform;

namespace {

using RecordingListener = pw::test::RecordingJavaListener;

class JavaHelperTest : public ::testing::Test {
protected:
    void SetUp() override { pw::Director::getInstance()->reset(); }
    void TearDown() override
    {
        JavaHelper::setCallbackListener(nullptr);
        pw::Director::getInstance()->mainLoop(); // nothing left queued for the next test
        pw::Director::getInstance()->reset();
    }
};

} // namespace

TEST_F(JavaHelperTest, OnDesktopEveryCallIsSkippedAndLoginReadsFalse)
{
    EXPECT_STREQ(JavaHelper::getBridge().getName(), "desktop");
    EXPECT_FALSE(JavaHelper::login());
    JavaHelper::upload("user.dat");
    JavaHelper::download();
    JavaHelper::putLBoard("palewayfare_leaderboard", 20301);
    JavaHelper::queryForLBoardFriends("palewayfare_leaderboard", 1, 0);
    JavaHelper::queryForLBoardLocation("palewayfare_leaderboard", 1, 0);
    JavaHelper::queryForLBoardWorld("palewayfare_leaderboard", 1, 0);
    JavaHelper::achieve("first_flip");
    JavaHelper::showAchievements();
    JavaHelper::startAdBuy();
    JavaHelper::showInterstitial();
    JavaHelper::showMoreApp();
    JavaHelper::shareDownload();
    JavaHelper::turnToDownloadPage();
    EXPECT_FALSE(JavaHelper::getBridge().hasStaticMethod(JavaHelper::kJavaClass, "login", "()Z"));

    // Whatever bridge was set, clearing it goes back to the desktop one.
    JavaHelper::setBridge(std::make_unique<DesktopJavaBridge>());
    JavaHelper::setBridge(nullptr);
    EXPECT_STREQ(JavaHelper::getBridge().getName(), "desktop");
    EXPECT_FALSE(JavaHelper::login());
}

TEST_F(JavaHelperTest, CallbacksFromAnotherThreadArriveOnTheMainThreadInOrder)
{
    RecordingListener listener;
    JavaHelper::setCallbackListener(&listener);
    std::thread java([] {
        std::string answer = "{\"unid\":\"42\"}";
        JavaHelper::onAdShow();
        JavaHelper::loginCallback(true, answer);
        answer = "overwritten"; // the callback kept its own copy
        JavaHelper::uploadCallback(false);
        JavaHelper::downloadCallback(false, "");
        JavaHelper::shareDownloadCallback(true);
        JavaHelper::resultforLBoardFriends("[1]");
        JavaHelper::resultforLBoardLocation("[2]");
        JavaHelper::resultforLBoardWorld("[3]");
        JavaHelper::YMWatchVideoCallback(true);
        JavaHelper::onShowEnergyAD(false);
        JavaHelper::showExitDialogCallback(true);
        JavaHelper::onAdDismiss();
    });
    java.join();
    EXPECT_TRUE(listener.heard.empty()) << "delivered on the Java thread";

    pw::Director::getInstance()->mainLoop();
    const std::vector<std::string> expected = {
        "onAdShow", "loginCallback 1 {\"unid\":\"42\"}", "uploadCallback 0", "downloadCallback 0 ",
        "shareDownloadCallback 1", "resultforLBoardFriends [1]", "resultforLBoardLocation [2]",
        "resultforLBoardWorld [3]", "YMWatchVideoCallback 1", "onShowEnergyAD 0", "showExitDialogCallback 1",
        "onAdDismiss",
    };
    EXPECT_EQ(listener.heard, expected);
    for (std::thread::id id : listener.threads) EXPECT_EQ(id, std::this_thread::get_id());

    pw::Director::getInstance()->mainLoop();
    EXPECT_EQ(listener.heard.size(), expected.size()) << "each callback is delivered once";
}

TEST_F(JavaHelperTest, TheListenerIsTheOneRegisteredAtDelivery)
{
    RecordingListener early;
    RecordingListener late;
    JavaHelper::setCallbackListener(&early);
    JavaHelper::uploadCallback(true);
    JavaHelper::setCallbackListener(&late); // before the frame: the late one hears it
    pw::Director::getInstance()->mainLoop();
    EXPECT_TRUE(early.heard.empty());
    EXPECT_EQ(late.heard, std::vector<std::string>{"uploadCallback 1"});

    // With nobody listening a callback is dropped, not kept for a later listener.
    JavaHelper::setCallbackListener(nullptr);
    JavaHelper::shareDownloadCallback(true);
    pw::Director::getInstance()->mainLoop();
    JavaHelper::setCallbackListener(&late);
    pw::Director::getInstance()->mainLoop();
    EXPECT_EQ(late.heard, std::vector<std::string>{"uploadCallback 1"});
}
