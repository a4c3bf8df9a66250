// The same replay gives the same run: the game's own launch, driven by one
// replay, played twice in one process ends in the same state dump byte for
// byte. (Two processes: tests/cli/CheckHeroReplay.cmake.)
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/AppDelegate.h"
#include "app/RunDriver.h"
#include "engine/platform/Application.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/PlatformBackend.h"
#include "engine/platform/ScratchDir.h"
#include "src/app/InProcessGame.h"

namespace pw {
namespace {

// Walking, jumping and flipping through the first section, whatever its map.
constexpr const char* kReplay = "palewayfare-replay 1\nlevel 1_1_1\n"
                                "20 right down\n90 a down\n94 a up\n160 a down\n164 a up\n"
                                "230 b down\n234 b up\n300 right up\n310 left down\n380 a down\n"
                                "384 a up\n420 left up\n430 b down\n434 b up\n";

std::string playOnce(test::ScratchDir& scratch, const std::string& name, const std::string& replayFile = "replay.txt")
{
    // The assets as the build ships them, as the game finds them.
    test::InProcessGame game({PW_BUILT_ASSETS_DIR}, scratch.path() + name + "-data/");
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
        dump = FileUtils::getInstance().getStringFromFile(launch.dumpStateFile);
    }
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
