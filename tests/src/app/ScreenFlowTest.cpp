// The whole application headless, driven by keys as a player would: the title
// screen, a key to the selection screen, Escape and Enter to leave; the progress
// is saved.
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
        // The title takes input after its opening half second and leaves in another half.
        if (frame == 60) keys->dispatchKeyboard(KeyCode::KEY_SPACE, true);
        if (frame == 61) keys->dispatchKeyboard(KeyCode::KEY_SPACE, false);
        // On the selection screen, back asks first; Enter confirms.
        if (frame == 150) keys->dispatchKeyboard(KeyCode::KEY_BACK, true);
        if (frame == 151) keys->dispatchKeyboard(KeyCode::KEY_BACK, false);
        if (frame == 160) keys->dispatchKeyboard(KeyCode::KEY_ENTER, true);
        if (frame == 161) keys->dispatchKeyboard(KeyCode::KEY_ENTER, false);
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
