// Fuzzes what the run driver does with a replay's values, not only its text:
// an accepted replay is played by the whole game, headless, as
// `palewayfare --headless --replay FILE` plays it (its level, or the title),
// for at most a few hundred frames. Frames near the top of the range, keys
// held across the end, replays from the title and levels without maps must
// all run (or refuse to start) without undefined behaviour, and a replay whose
// last event is early must end 600 frames after it.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "FuzzFiles.h"
#include "FuzzLevel.h"
#include "app/AppDelegate.h"
#include "app/RunDriver.h"
#include "engine/platform/Application.h"
#include "engine/platform/PlatformBackend.h"
#include "world/UnitLayer.h"

namespace {

// Enough for a replay whose events stop at once to reach its end.
constexpr int kMaxFrames = pw::RunDriver::kFramesAfterReplay + 60;

std::string replayPath()
{
    return pw::fuzz::scratchDir() + "replay.txt";
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    pw::setLogLevel(pw::LogLevel::Silent);
    // The game reads its catalogue scrambled, as the build ships it.
    const std::string content = pw::fuzz::contentDir();
    pw::fuzz::writeFile(pw::fuzz::scratchDir() + "assets/data/data.json",
                        pw::fuzz::scrambled(pw::FileUtils::getInstance().getStringFromFile(content + "data/data.json")));
    pw::FileUtils::getInstance().setSearchPaths(
        pw::app::searchPathsForRoots({pw::fuzz::scratchDir() + "assets", content}));
    pw::AudioEngine::getInstance().useBackend(std::make_unique<pw::SilentAudioBackend>());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    pw::ReplayFile parsed;
    if (!parsed.parse(text)) return 0;
    pw::fuzz::writeFile(replayPath(), text);
    pw::FileUtils::getInstance().setWritablePath(pw::fuzz::scratchDir() + "data/");
    pw::AudioManager::getInstance().reset();
    pw::AppController::getInstance()->resetForTesting();

    pw::RunDriver::Options run;
    run.replayFile = replayPath();
    pw::RunDriver driver(run);
    if (!driver.prepare()) {
        std::fprintf(stderr, "a replay that parses is refused by the driver: %s\n", driver.getError().c_str());
        std::abort();
    }
    pw::app::LaunchOptions launch;
    if (driver.getReplay().isFromTitle()) {
        driver.setReplayFromStart(true);
    } else {
        launch.startChapter = driver.getReplay().getChapter();
        launch.startLevel = driver.getReplay().getLevelNumber();
        launch.startSection = driver.getReplay().getSection();
    }
    launch.runDriver = &driver;
    driver.setEndWithLevel(launch.startChapter > 0);
    std::uint64_t frames = 0;
    {
        std::unique_ptr<pw::PlatformBackend> backend = pw::createHeadlessBackend();
        pw::app::AppDelegate delegate(launch);
        pw::Application application(delegate, *backend);
        const int status = application.run(kMaxFrames);
        if (status == 0) frames = driver.buildResult()["frames"].asUInt64();
    }
    // Counted from the level's first frame: the end may only come earlier
    // (the level ended), never later.
    const std::int64_t last = driver.getReplay().getLastFrame();
    if (!driver.getReplay().isFromTitle() && frames > 0 && last + pw::RunDriver::kFramesAfterReplay + 1 < kMaxFrames &&
        static_cast<std::int64_t>(frames) > last + pw::RunDriver::kFramesAfterReplay + 1) {
        std::fprintf(stderr, "the run went on to frame %llu, past %lld frames after the last event\n",
                     static_cast<unsigned long long>(frames), static_cast<long long>(last));
        std::abort();
    }
    pw::AppController::getInstance()->resetForTesting();
    pw::Universe::getInstance()->resetForTesting();
    pw::UnitLayer::setUnitFactory(nullptr);
    pw::Director::getInstance()->reset();
    pw::ReleasePool::getInstance().clear();
    return 0;
}
