// The application controller's flow, headless: music by index, the scene-stack
// helpers, the clock across the background, and which outcomes wait on the
// energy check.
#include <gtest/gtest.h>

#include <new>

#include "src/app/AppTestEnvironment.h"
#include "app/AppController.h"
#include "app/GameScene.h"
#include "app/MainScene.h"
#include "audio/AudioManager.h"
#include "data/ChapterLevelManager.h"
#include "data/DataManager.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/base/ReleasePool.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/ScratchDir.h"
#include "persistence/UserDataManager.h"

using namespace pw;

namespace {

// Both dialogs call their continuation inside the call itself, so a flow that passes through one
// has moved on by the time the controller's method returns, and the counters can be compared on
// the very next line.
class CountingDialogs final : public DialogSeam {
public:
    int energyChecks = 0;
    int panels = 0;
    void checkEnergy(std::function<void()> then) override
    {
        ++energyChecks;
        then();
    }
    void showAchievementPan(int, int, std::function<void()> then) override
    {
        ++panels;
        then();
    }
};

// Each test gets its own environment from SetUp, and TearDown ends it explicitly, before the
// fixture object itself is destroyed.
class AppControllerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        env = std::make_unique<test::AppTestEnvironment>(
            std::vector<std::string>{"audio/BGM/menu.mp3", "audio/BGM/chapter_1.mp3", "audio/BGM/chapter_4.mp3"});
        // Each track is registered under its own bare name, which is what getCurrentBGM() gives
        // back in the music test.
        for (const char* name : {"menu", "chapter_1", "chapter_4"}) AudioManager::getInstance().preloadBGM(name, name);
    }
    void TearDown() override { env.reset(); }
    // Runs whole frames by hand. The clock test relies on one frame being a sixtieth of a second:
    // 60 steps must read as 1.0.
    static void step(int frames = 1)
    {
        for (int i = 0; i < frames; ++i) Director::getInstance()->mainLoop();
    }
    std::unique_ptr<test::AppTestEnvironment> env;
};

} // namespace

TEST_F(AppControllerTest, MusicIndexIsClampedAndNotRestarted)
{
    AppController* app = AppController::getInstance();
    // Seven is past the last track, so it lands on chapter_4; -3 is below the first and lands on
    // menu.
    app->playBGM(7);
    EXPECT_EQ(AudioManager::getInstance().getCurrentBGM(), "chapter_4");
    app->playBGM(-3);
    EXPECT_EQ(AudioManager::getInstance().getCurrentBGM(), "menu");
    auto& silent = static_cast<SilentAudioBackend&>(AudioEngine::getInstance().getBackend());
    // Plain auto takes a copy, so this snapshot keeps the old count while the next call may change
    // the live counters.
    auto before = silent.getCounters();
    // Index 0 is the menu track that -3 already started, so asking for it again must add no play.
    app->playBGM(0);
    EXPECT_EQ(silent.getCounters().musicPlays, before.musicPlays);
}

TEST_F(AppControllerTest, SceneHelpersRunTheFirstSceneThemselves)
{
    // With no scene on the stack there is no root to return to, hence false.
    EXPECT_FALSE(AppController::safePopToRoot());
    EXPECT_FALSE(AppController::safePushScene(Scene::create())); // nothing ran: it becomes the first
    EXPECT_TRUE(AppController::safePushScene(Scene::create()));
    EXPECT_TRUE(AppController::safePopToRoot());
    EXPECT_TRUE(AppController::safeReplaceScene(Scene::create()));
    // The stack held two scenes, the pop left one and the replace swaps that one, so a single
    // scene must remain after a frame.
    step();
    EXPECT_EQ(Director::getInstance()->getSceneCount(), 1u);
}

TEST_F(AppControllerTest, StartsOnTheTitleAndTheClockStopsInTheBackground)
{
    AppController* app = AppController::getInstance();
    app->enter();
    app->waitForPreloading();
    EXPECT_TRUE(app->getIsLoaded());
    step(60);
    EXPECT_NE(dynamic_cast<MainScene*>(Director::getInstance()->getRunningScene()), nullptr);
    float before = app->getPasstime();
    // The time is summed from 60 float steps, so it is compared with a tolerance.
    EXPECT_NEAR(before, 1.0f, 1e-3f);
    app->enterBackground();
    // These 120 frames would add two seconds if the clock still ran; the reading must stay where
    // it was.
    step(120);
    app->enterForeground();
    EXPECT_FLOAT_EQ(app->getPasstime(), before);
    step(30);
    // Only the 30 frames after the return count: 1.0 + 0.5 = 1.5, not 3.5.
    EXPECT_NEAR(app->getPasstime(), 1.5f, 1e-3f);
}

TEST_F(AppControllerTest, NextLevelWaitsOnTheEnergyCheckButAReplayDoesNot)
{
    AppController* app = AppController::getInstance();
    CountingDialogs dialogs;
    // The controller is handed the address of a local, so the pointer has to be taken back before
    // the test ends.
    app->setDialogs(&dialogs);
    app->enter();
    app->waitForPreloading();
    app->enterSelect();
    step();
    app->enterGame(GameMode::Normal, true);
    step();
    // State 2 goes with a running GameScene; the checks below make sense only inside a level, so
    // the test stops here otherwise.
    ASSERT_EQ(app->getScreenState(), 2);
    EXPECT_NE(dynamic_cast<GameScene*>(Director::getInstance()->getRunningScene()), nullptr);
    EXPECT_TRUE(app->isFreshEntry());

    app->replayGame(false);
    EXPECT_EQ(dialogs.energyChecks, 0);
    EXPECT_FALSE(app->isFreshEntry());
    // Completing the level asks for energy exactly once, taking the count from 0 to 1, whereas the
    // replay above left it at 0.
    app->completeGame(false);
    EXPECT_EQ(dialogs.energyChecks, 1);

    app->exitGame(false);
    step();
    EXPECT_EQ(app->getScreenState(), 1);
    // One scene left means the level was not kept on the stack beneath the selection screen.
    EXPECT_EQ(Director::getInstance()->getSceneCount(), 1u);
    app->setDialogs(nullptr);
}

TEST_F(AppControllerTest, ALevelBelowTheProgressIsEnteredAsAsked)
{
    // The selection screen built on the way in starts at the latest level
    // reached; the level asked for is still the one played.
    AppController* app = AppController::getInstance();
    app->enter();
    app->waitForPreloading();
    // Progress is put at level 3, ahead of the level 1 asked for below, so the two can be told
    // apart.
    UserDataManager::getInstance().setCheckPoint(DataManager::convertChapterLevelToIndex(1, 3));
    ASSERT_TRUE(app->enterLevelDirectly(1, 1, 1));
    step();
    const ChapterLevelManager& levels = ChapterLevelManager::getInstance();
    EXPECT_EQ(levels.getCurrentChapter(), 1);
    EXPECT_EQ(levels.getCurrentLevel(), 1);
    EXPECT_EQ(levels.getCurrentSection(), 1);
    EXPECT_NE(dynamic_cast<GameScene*>(Director::getInstance()->getRunningScene()), nullptr);
}

TEST_F(AppControllerTest, ExitRightAfterStartKeepsTheStoreWhole)
{
    AppController* app = AppController::getInstance();
    app->enter();
    app->exit(); // while the preload may still run
    // Nothing here waited for the preload, so a true flag shows that exit() itself saw the loading
    // through.
    EXPECT_TRUE(app->getIsLoaded());
    EXPECT_TRUE(FileUtils::getInstance().isFileExist(env->scratch.path() + "data/palewayfare.data"));
}

// Loading that runs out of memory is reported and the game still starts;
// a save a kill interrupted leaves nothing behind for the next start.
TEST_F(AppControllerTest, StartSurvivesAPreloadOutOfMemoryAndClearsStaleTemporaries)
{
    const std::string data = env->scratch.path() + "data/";
    // The leftover carries the user file's name plus a temporary suffix, and start must remove it.
    const std::string stale = env->scratch.write("data/palewayfare.data.tmp-1-3", "half a save");
    AppController* app = AppController::getInstance();
    bool later = false;
    app->addPreloadStep([] { throw std::bad_alloc(); });
    // Queued behind the step that throws: it must still run, so one failed step does not drop
    // those after it.
    app->addPreloadStep([&later] { later = true; });
    app->enter();
    app->waitForPreloading();
    EXPECT_TRUE(app->getIsLoaded());
    EXPECT_TRUE(later);
    EXPECT_FALSE(FileUtils::getInstance().isFileExist(stale));
    app->exit();
    EXPECT_TRUE(FileUtils::getInstance().isFileExist(data + "palewayfare.data"));
}

TEST_F(AppControllerTest, ClosingTheGameInALevelLeavesItUnfinished)
{
    // What the level is asked when the game closes: leaving unfinished writes
    // the last check point's capture (cleanSaveData(false)); outside a level
    // nothing is asked.
    struct RecordingLevel final : LevelSeam {
        std::vector<bool> cleaned;
        void cleanSaveData(bool completed) override { cleaned.push_back(completed); }
        void resumeGame() override {}
        // Continues at once, so no transition can hold up the controller's flow.
        void transitionOut(std::function<void()> then) override { then(); }
        void pickPieces(int) override {}
        void willRecover() override {}
        GameMode getGameMode() const override { return GameMode::Normal; }
    } level;
    AppController* app = AppController::getInstance();
    app->setLevel(&level);
    app->enter();
    app->waitForPreloading();
    app->exit();
    // The first exit came from outside a level, so the recorder must still be empty.
    EXPECT_TRUE(level.cleaned.empty());

    app->enterSelect();
    step();
    app->enterGame(GameMode::Normal, true);
    step();
    ASSERT_EQ(app->getScreenState(), 2);
    app->exit();
    // Comparing the whole vector also checks the count: one call, with false, and no second one.
    EXPECT_EQ(level.cleaned, std::vector<bool>{false});
    app->setLevel(nullptr);
}
