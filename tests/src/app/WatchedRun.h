// A recorded run of the game's own launch, headless, with a check after every
// frame's updates from the level's first frame on, as long as the replayed
// section runs: the tests that watch the terrain through whole sections share it.
#pragma once

#include <climits>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/AppDelegate.h"
#include "app/RunDriver.h"
#include "engine/core/Director.h"
#include "engine/core/Scheduler.h"
#include "engine/platform/Application.h"
#include "engine/platform/PlatformBackend.h"
#include "src/app/InProcessGame.h"
#include "world/Universe.h"

namespace pw::test {

// What a check finds wrong, described; empty when all is well.
using FrameCheck = std::function<std::string()>;

struct WatchedRun {
    std::string outcome;
    int checkedFrames = 0;
    // The first fault, with the level frame it was found in.
    std::string firstFault;
};

class FrameWatch final : public ApplicationDelegate {
public:
    FrameWatch(app::LaunchOptions options, const RunDriver& driver, FrameCheck check)
        : _game(std::move(options)), _driver(driver), _check(std::move(check))
    {
    }

    bool onLaunch() override
    {
        if (!_game.onLaunch()) return false;
        // After the universe's frame (priority 0) and every other update.
        Director::getInstance()->getScheduler()->scheduleUpdate(this, INT_MAX, false, [this](float) { check(); });
        return true;
    }
    void onEnterBackground() override { _game.onEnterBackground(); }
    void onEnterForeground() override { _game.onEnterForeground(); }
    void onExit() override
    {
        check();
        Director::getInstance()->getScheduler()->unscheduleUpdate(this);
        _game.onExit();
    }

    WatchedRun result;

private:
    void check()
    {
        Universe* universe = Universe::getInstance();
        if (!universe->getIsLoaded()) return;
        // A run with a frame limit goes on past the level's end into what
        // follows it; only the replayed section is watched.
        if (_driver.getOutcome() != "running") return;
        ++result.checkedFrames;
        if (!result.firstFault.empty()) return;
        const std::string fault = _check();
        if (!fault.empty()) result.firstFault = "level frame " + std::to_string(universe->getLevelFrame()) + ": " + fault;
    }

    app::AppDelegate _game;
    const RunDriver& _driver;
    FrameCheck _check;
};

// Plays `replayFile` on `assetRoots` (earlier first) with `writablePath` as the
// data folder, checking every frame, for at most `frameLimit` frames.
inline WatchedRun playWatched(const std::vector<std::string>& assetRoots, const std::string& writablePath,
                              const std::string& replayFile, FrameCheck check,
                              std::uint64_t frameLimit = 2000)
{
    InProcessGame game(assetRoots, writablePath);
    WatchedRun played;
    RunDriver::Options run;
    run.replayFile = replayFile;
    run.frameLimit = frameLimit;
    RunDriver driver(run);
    if (!driver.prepare()) {
        played.outcome = "not prepared: " + driver.getError();
        return played;
    }
    app::LaunchOptions launch;
    launch.startChapter = driver.getReplay().getChapter();
    launch.startLevel = driver.getReplay().getLevelNumber();
    launch.startSection = driver.getReplay().getSection();
    launch.runDriver = &driver;
    std::unique_ptr<PlatformBackend> backend = createHeadlessBackend();
    {
        FrameWatch watch(launch, driver, std::move(check));
        Application application(watch, *backend);
        application.run(run.frameLimit);
        played = watch.result;
    }
    played.outcome = driver.getOutcome();
    return played;
}

} // namespace pw::test
