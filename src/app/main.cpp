// palewayfare: parses the command line, points the engine at the assets and the
// data directory, picks the headless or the windowed back end, and runs the game.
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "app/AppDelegate.h"
#include "app/CommandLine.h"
#include "app/RunDriver.h"
#include "engine/audio/AudioEngine.h"
#include "engine/platform/Application.h"
#include "engine/platform/DeviceLocale.h"
#include "engine/platform/FileUtils.h"
#include "platform/UrlOpener.h"

namespace {

// build/bin/palewayfare finds build/assets beside its own folder.
std::string defaultAssetRoot(const char* argv0)
{
    std::error_code ec;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) exe = std::filesystem::absolute(argv0, ec);
    std::filesystem::path assets = exe.parent_path().parent_path() / "assets";
    return assets.string();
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
    std::string builtAssets = defaultAssetRoot(argv[0]);
    std::error_code ec;
    if (std::filesystem::is_directory(builtAssets, ec)) roots.push_back(builtAssets);
    FileUtils::getInstance().setSearchPaths(app::searchPathsForRoots(roots));

    if (!options.dataDir.empty()) {
        if (!FileUtils::getInstance().createDirectory(options.dataDir)) {
            std::fprintf(stderr, "palewayfare: --data-dir: cannot create %s\n", options.dataDir.c_str());
            return 1;
        }
        FileUtils::getInstance().setWritablePath(std::filesystem::absolute(options.dataDir, ec).string());
    }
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
    driver.setEndWithLevel(options.headless && options.frames == 0 && launch.startChapter > 0);
    app::AppDelegate delegate(launch);
    Application application(delegate, *backend);
    application.setScreenshotPath(options.screenshotFile);
    int status = application.run(options.frames);
    // The driver has logged which section's maps changed.
    if (driver.isStale()) status = 1;
    if (status == 0 && (application.didScreenshotFail() || delegate.didStateDumpFail())) status = 1;
    return status;
}
