// The whole application headless, driven by keys as a player would: the title
// screen, a key to the selection screen, Escape to leave; the progress is saved.
#include <gtest/gtest.h>

#include "app/AppController.h"
#include "app/AppDelegate.h"
#include "app/MainScene.h"
#include "app/SelectScene.h"
#include "audio/AudioManager.h"
#include "engine/core/Director.h"
#include "engine/core/Scheduler.h"
#include "engine/events/EventDispatcher.h"
#include "engine/platform/Application.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/ScratchDir.h"

using namespace pw;

TEST(ScreenFlow, TitleThenSelectionThenLeaveSavesTheProgress)
{
    test::ScratchDir scratch;
    std::vector<std::string> savedPaths = FileUtils::getInstance().getSearchPaths();
    FileUtils::getInstance().setSearchPaths({std::string(PW_SOURCE_DIR) + "/content/"});
    FileUtils::getInstance().setWritablePath(scratch.path());
    AppController::getInstance()->resetForTesting();
    AudioManager::getInstance().reset();

    std::vector<std::string> screens;
    int frame = 0;
    int driver = 0;
    Scheduler* scheduler = Director::getInstance()->getScheduler();
    scheduler->scheduleUpdate(&driver, 1, false, [&](float) {
        ++frame;
        Scene* running = Director::getInstance()->getRunningScene();
        const char* name = dynamic_cast<MainScene*>(running)     ? "title"
                           : dynamic_cast<SelectScene*>(running) ? "selection"
                                                                 : "other";
        if (screens.empty() || screens.back() != name) screens.push_back(name);
        EventDispatcher* keys = Director::getInstance()->getEventDispatcher();
        if (frame == 10) keys->dispatchKeyboard(KeyCode::KEY_SPACE, true);
        if (frame == 20) keys->dispatchKeyboard(KeyCode::KEY_BACK, true);
    });

    auto backend = createHeadlessBackend();
    app::AppDelegate delegate;
    Application application(delegate, *backend);
    EXPECT_EQ(application.run(600), 0);
    scheduler->unscheduleUpdate(&driver);

    EXPECT_EQ(screens, (std::vector<std::string>{"title", "selection"}));
    EXPECT_LT(application.getFramesRun(), 600u); // Escape ended the game
    EXPECT_TRUE(FileUtils::getInstance().isFileExist(scratch.path() + "palewayfare.data"));

    AppController::getInstance()->resetForTesting();
    FileUtils::getInstance().setWritablePath("");
    FileUtils::getInstance().setSearchPaths(savedPaths);
}
