// palewayfare: parses the command line, points the engine at the assets and the
// data directory, picks the headless or the windowed back end, and runs the game.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <cstdio>
#include <filesystem>
#include <new>
#include <string>
#include <system_error>
#include <vector>

#include "app/AppDelegate.h"
#include "app/AssetLocation.h"
#include "app/CommandLine.h"
#include "app/RunDriver.h"
#include "app/RunTiming.h"
#include "app/ViewCapture.h"
#include "engine/audio/AudioEngine.h"
#include "engine/platform/Application.h"
#include "engine/platform/DeviceLocale.h"
#include "engine/platform/FileUtils.h"
#include "input/InputBindings.h"
#include "persistence/GameSettings.h"
#include "platform/UrlOpener.h"

namespace {

// The folder of the running program itself, so that one started through PATH
// or a symbolic link still finds the assets it was built or installed with.
std::string programFolder(const char* argv0)
{
    std::error_code ec;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) exe = std::filesystem::absolute(argv0, ec);
    return exe.parent_path().string();
}

// Files named on the command line are the user's, relative to where the game
// was started, not to the asset roots.
std::string absoluteOrEmpty(const std::string& path)
{
    if (path.empty()) return path;
    std::error_code ec;
    return std::filesystem::absolute(path, ec).string();
}

} // namespace

int main(int argc, char** argv)
{
    using namespace pw;
    const std::int64_t launched = RunTiming::monotonicNs();
    std::vector<std::string> args(argv + 1, argv + argc);
    app::ParseResult parsed = app::parseCommandLine(args);
    if (!parsed.options) {
        std::fprintf(stderr, "palewayfare: %s\n", parsed.error.c_str());
        return 2;
    }
    const app::GameOptions& options = *parsed.options;
    if (options.showHelp) {
        std::fputs(app::usageText().c_str(), stdout);
        return 0;
    }
    if (options.showVersion) {
        std::printf("palewayfare %s\n", PW_VERSION);
        return 0;
    }

    RunDriver::Options run;
    run.replayFile = absoluteOrEmpty(options.replayFile);
    run.recordFile = options.recordFile;
    run.resultFile = options.resultFile;
    run.frameLimit = options.frames;
    run.reducedMotion = options.reducedMotion;
    RunDriver driver(run);
    if (!driver.prepare()) {
        std::fprintf(stderr, "palewayfare: --replay: %s\n", driver.getError().c_str());
        // A malformed line is a usage error; a file that is not there stops the start.
        return driver.getReplay().getErrorLine() > 0 ? 2 : 1;
    }
    std::vector<std::string> roots;
    for (const std::string& dir : options.assetDirs) {
        std::error_code ec;
        if (!std::filesystem::is_directory(dir, ec)) {
            std::fprintf(stderr, "palewayfare: --assets: not a directory: %s\n", dir.c_str());
            return 2;
        }
        roots.push_back(std::filesystem::absolute(dir, ec).string());
    }
    const app::AssetSearch assets =
        app::findDefaultAssets(programFolder(argv[0]), PW_INSTALLED_ASSETS_FROM_BIN, PW_ASSET_DIR);
    if (!assets.found.empty()) roots.push_back(assets.found);
    // A game without its assets would start a blank title: say where it looked instead.
    if (std::none_of(roots.begin(), roots.end(), app::holdsGameAssets)) {
        std::fprintf(stderr, "palewayfare: %s\n", app::describeMissingAssets(assets, options.assetDirs).c_str());
        return 1;
    }
    std::error_code ec;
    FileUtils::getInstance().setSearchPaths(app::searchPathsForRoots(roots));

    if (!options.dataDir.empty()) {
        if (!FileUtils::getInstance().createDirectory(options.dataDir)) {
            std::fprintf(stderr, "palewayfare: --data-dir: cannot create %s\n", options.dataDir.c_str());
            return 1;
        }
        FileUtils::getInstance().setWritablePath(std::filesystem::absolute(options.dataDir, ec).string());
    }
    // A run given its own data directory keeps its settings there too, so that
    // it touches nothing of the player's unless told to.
    const std::string configDir = !options.configDir.empty() ? options.configDir : options.dataDir;
    if (!configDir.empty()) {
        if (!FileUtils::getInstance().createDirectory(configDir)) {
            std::fprintf(stderr, "palewayfare: --config-dir: cannot create %s\n", configDir.c_str());
            return 1;
        }
        FileUtils::getInstance().setConfigPath(std::filesystem::absolute(configDir, ec).string());
    }
    GameSettings settings;
    const std::string config = FileUtils::getInstance().getConfigPath();
    GameSettings::adoptOldFile(FileUtils::getInstance().getWritablePath(), config, InputBindings::kFileName);
    settings.load(config + GameSettings::kFileName);
    if (!options.language.empty()) DeviceLocale::setOverride(options.language);

    std::unique_ptr<PlatformBackend> backend =
        options.headless ? createHeadlessBackend() : createSdlBackend();
    if (options.headless) platform::UrlOpener::set(std::make_unique<platform::RefusingUrlOpener>());
    // Silent headless or without a sound card; the game sounds the same either way.
    AudioEngine::getInstance().startDefault(options.headless);
    app::LaunchOptions launch;
    launch.startChapter = options.levelChapter;
    launch.startLevel = options.levelLevel;
    launch.startSection = options.levelSection;
    // A replay knows its level; --level, when given, wins. One from the title
    // starts there, and its keys count from the run's first frame.
    if (launch.startChapter == 0 && driver.hasReplay() && driver.getReplay().isFromTitle()) {
        driver.setReplayFromStart(true);
    } else if (launch.startChapter == 0 && driver.hasReplay()) {
        launch.startChapter = driver.getReplay().getChapter();
        launch.startLevel = driver.getReplay().getLevelNumber();
        launch.startSection = driver.getReplay().getSection();
    }
    launch.recover = options.recover;
    launch.dumpStateFile = options.dumpStateFile;
    launch.runDriver = &driver;
    launch.settings = &settings;
    launch.fullscreen = options.fullscreen;
    launch.windowWidth = options.windowWidth;
    launch.windowHeight = options.windowHeight;
    driver.setEndWithLevel(options.headless && options.frames == 0 && launch.startChapter > 0);
    app::AppDelegate delegate(launch);
    Application application(delegate, *backend);
    application.setScreenshotPath(options.screenshotFile);
    ViewCapture capture(options.screenshotFile);
    if (!options.screenshotFrames.empty()) {
        application.setCaptureFrames(options.screenshotFrames,
                                     [&](std::uint64_t frame) { capture.capture(application, frame); });
    }
    std::unique_ptr<RunTiming> timing;
    if (!options.timingFile.empty()) {
        timing = std::make_unique<RunTiming>(options.timingFile, launched);
        application.setFramePresentedCallback([&timing](std::uint64_t frame) { timing->onFramePresented(frame); });
    }
    int status = 1;
    try {
        status = application.run(options.frames);
    } catch (const std::bad_alloc&) {
        // A level far larger than any shipped one, on a small machine: said
        // plainly instead of an abort. The saves on disk are as they were.
        std::fprintf(stderr, "palewayfare: not enough memory to go on; the game ends (the files on disk are as last saved)\n");
        return 1;
    }
    if (timing && !timing->finish()) {
        std::fprintf(stderr, "palewayfare: --timing: cannot write %s\n", options.timingFile.c_str());
        status = 1;
    }
    // The driver has logged which section's maps changed.
    if (driver.isStale()) status = 1;
    if (status == 0 && (application.didScreenshotFail() || delegate.didStateDumpFail() || capture.getFailures() > 0)) {
        status = 1;
    }
    return status;
}
