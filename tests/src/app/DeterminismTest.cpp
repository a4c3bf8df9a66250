// The same replay gives the same run: the game's own launch, driven by one
// replay, played twice in one process ends in the same state dump byte for
// byte. (Two processes: tests/cli/CheckHeroReplay.cmake.)
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/AppController.h"
#include "app/AppDelegate.h"
#include "app/RunDriver.h"
#include "audio/AudioManager.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/base/ReleasePool.h"
#include "engine/core/Director.h"
#include "engine/platform/Application.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/PlatformBackend.h"
#include "engine/platform/ScratchDir.h"
#include "persistence/UserDataManager.h"
#include "world/Universe.h"
#include "world/UnitLayer.h"

namespace pw {
namespace {

// Walking, jumping and flipping through the first section, whatever its map.
constexpr const char* kReplay = "palewayfare-replay 1\nlevel 1_1_1\n"
                                "20 right down\n90 a down\n94 a up\n160 a down\n164 a up\n"
                                "230 b down\n234 b up\n300 right up\n310 left down\n380 a down\n"
                                "384 a up\n420 left up\n430 b down\n434 b up\n";

std::string playOnce(test::ScratchDir& scratch, const std::string& name, const std::string& replayFile = "replay.txt")
{
    FileUtils& files = FileUtils::getInstance();
    const std::vector<std::string> saved = files.getSearchPaths();
    // The assets as the build ships them, as the game finds them.
    files.setSearchPaths(app::searchPathsForRoots({PW_BUILT_ASSETS_DIR}));
    files.setWritablePath(scratch.path() + name + "-data/");
    AudioEngine::getInstance().useBackend(std::make_unique<SilentAudioBackend>());
    AudioManager::getInstance().reset();
    AppController::getInstance()->resetForTesting();
    // A fresh player every time: progress and one-time guides of the run
    // before must not carry over.
    UserDataManager::getInstance().init();

    RunDriver::Options run;
    run.replayFile = scratch.path() + replayFile;
    RunDriver driver(run);
    std::string dump;
    if (driver.prepare()) {
        app::LaunchOptions launch;
        launch.startChapter = 1;
        launch.startLevel = 1;
        launch.startSection = 1;
        launch.dumpStateFile = scratch.path() + name + ".json";
        launch.runDriver = &driver;
        std::unique_ptr<PlatformBackend> backend = createHeadlessBackend();
        {
            app::AppDelegate delegate(launch);
            Application application(delegate, *backend);
            application.run(480);
        }
        dump = files.getStringFromFile(launch.dumpStateFile);
    }

    AppController::getInstance()->resetForTesting();
    Universe::getInstance()->resetForTesting();
    UnitLayer::setUnitFactory(nullptr);
    Director::getInstance()->reset();
    ReleasePool::getInstance().clear();
    AudioManager::getInstance().reset();
    AudioEngine::getInstance().useBackend(nullptr);
    files.setWritablePath("");
    files.setSearchPaths(saved);
    return dump;
}

TEST(DeterminismTest, OneReplayPlayedTwiceInOneProcessEndsInTheSameState)
{
    test::ScratchDir scratch;
    scratch.write("replay.txt", kReplay);
    const std::string first = playOnce(scratch, "first");
    const std::string second = playOnce(scratch, "second");
    ASSERT_FALSE(first.empty()) << "the first run wrote no state";
    EXPECT_NE(first.find("\"level\":\"1_1_1\""), std::string::npos) << first.substr(0, 160);
    EXPECT_EQ(first, second);
    // And the keys did play: standing still ends elsewhere.
    scratch.write("still.txt", "palewayfare-replay 1\nlevel 1_1_1\n");
    EXPECT_NE(playOnce(scratch, "still", "still.txt"), first);

}

} // namespace
} // namespace pw
