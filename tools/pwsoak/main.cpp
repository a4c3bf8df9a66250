// pwsoak: plays every shipped section headless under seeded random controller
// input for a number of frames each, restarting on death as in play, and prints
// one line per section. Meant to run under the sanitizer build, where any fault
// the random play reaches stops the run with a report.
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <system_error>
#include <tuple>
#include <vector>

#include "SoakDriver.h"
#include "app/AppDelegate.h"
#include "data/SectionMaps.h"
#include "engine/audio/AudioEngine.h"
#include "engine/platform/Application.h"
#include "engine/platform/FileUtils.h"
#include "input/ReplayFile.h"

namespace {

using pw::soak::SoakSection;

// Code 2 is kept for a bad command line. Code 1 covers setup that fails in main as well as a soak
// that fails or stops early, and --help exits with 0.
constexpr int kExitClean = 0;
constexpr int kExitFailed = 1;
constexpr int kExitUsage = 2;

// The defaults hold when an option is absent. Empty sections and an empty dataDir are filled in by
// main, while an empty replayDir means that no replays are kept.
struct SoakOptions {
    std::uint64_t seed = 1;
    int frames = 2000;
    std::vector<SoakSection> sections;
    std::vector<std::string> assetDirs;
    std::string dataDir;
    std::string replayDir;
};

// An empty message means help was asked for: the text goes to stdout and the exit code is 0.
// Otherwise the message and the text both go to stderr, with code 2.
int usage(const std::string& message)
{
    if (!message.empty()) std::fprintf(stderr, "pwsoak: %s\n", message.c_str());
    std::fprintf(message.empty() ? stdout : stderr,
                 "usage: pwsoak [--seed N] [--frames F] [--sections C_L_S,...] [--assets DIR]... [--data-dir DIR]\n"
                 "              [--keep-replays DIR]\n"
                 "  --frames F         frames per section (default 2000)\n"
                 "  --sections LIST    the sections to play (default: every section with both maps)\n"
                 "  --data-dir DIR     the writable directory (default: a fresh one, removed at the end)\n"
                 "  --keep-replays DIR every attempt's keys as DIR/C_L_S-N.txt, to play it again\n");
    return message.empty() ? kExitClean : kExitUsage;
}

// Accepts plain decimal digits up to max. The digit check matters because strtoull itself would
// take leading spaces and signs, and would wrap "-1" round to the largest value. Twenty characters
// is the length of 18446744073709551615, the largest 64-bit value. On false, value may already
// have been overwritten.
bool parseWhole(const std::string& text, unsigned long long max, unsigned long long& value)
{
    if (text.empty() || text.size() > 20 || text.find_first_not_of("0123456789") != std::string::npos) return false;
    // strtoull sets errno on overflow but never clears it, so an older error would otherwise
    // reject a good number. 99999999999999999999 passes the length check and is caught here.
    errno = 0;
    value = std::strtoull(text.c_str(), nullptr, 10);
    return errno == 0 && value <= max;
}

// Appends in the order given and keeps duplicates, so a repeated --sections adds to the list. On
// false, the entries before the bad one stay in sections.
bool parseSections(const std::string& list, std::vector<SoakSection>& sections)
{
    std::size_t begin = 0;
    // For "1_2_3,1_2_4" (size 11) the pieces are [0,5) and [6,11), then begin is 12 and the loop
    // ends. The <= hands the empty piece after a trailing comma to parseLevel instead of dropping
    // it.
    while (begin <= list.size()) {
        const std::size_t end = std::min(list.find(',', begin), list.size());
        SoakSection s;
        if (!pw::ReplayFile::parseLevel(list.substr(begin, end - begin), s.chapter, s.level, s.section)) return false;
        sections.push_back(s);
        begin = end + 1;
    }
    return !sections.empty();
}

// Returns the usage message, empty when the command line is good.
std::string parseArguments(int argc, char** argv, SoakOptions& options, bool& help)
{
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help") {
            help = true;
            return "";
        }
        // Past --help, each option takes the next argument as its value, even one that starts with
        // dashes. This test runs before the name is checked, so an unknown option at the very end
        // is reported as needing a value.
        if (i + 1 >= argc) return arg + " needs a value";
        const std::string value = argv[++i];
        unsigned long long number = 0;
        if (arg == "--seed") {
            if (!parseWhole(value, UINT64_MAX, number)) return "--seed: not a whole number: " + value;
            options.seed = number;
        } else if (arg == "--frames") {
            // The upper bound keeps the cast to int below in range.
            if (!parseWhole(value, 100000000, number) || number == 0) return "--frames: expected 1..100000000";
            options.frames = static_cast<int>(number);
        } else if (arg == "--sections") {
            if (!parseSections(value, options.sections)) return "--sections: expected C_L_S[,C_L_S...]: " + value;
        } else if (arg == "--assets") {
            std::error_code ec;
            if (!std::filesystem::is_directory(value, ec)) return "--assets: not a directory: " + value;
            options.assetDirs.push_back(std::filesystem::absolute(value, ec).string());
        } else if (arg == "--data-dir") {
            options.dataDir = value;
        } else if (arg == "--keep-replays") {
            options.replayDir = value;
        } else {
            return "unknown option " + arg;
        }
    }
    return "";
}


// Every section whose black and white maps both exist under some root.
std::vector<SoakSection> findSections(const std::vector<std::string>& roots)
{
    // The set merges a section found under several roots and sorts by number, so level 2 plays
    // before level 10.
    std::set<std::tuple<int, int, int>> found;
    for (const std::string& root : roots) {
        for (const pw::SectionNumber& n : pw::findSectionsWithBothMaps(root)) found.insert({n.chapter, n.level, n.section});
    }
    std::vector<SoakSection> sections;
    for (const auto& [chapter, level, section] : found) sections.push_back(SoakSection{chapter, level, section});
    return sections;
}

} // namespace

int main(int argc, char** argv)
{
    using namespace pw;
    SoakOptions options;
    bool help = false;
    const std::string error = parseArguments(argc, argv, options, help);
    if (help || !error.empty()) return usage(error);

    std::vector<std::string> roots = options.assetDirs;
    std::error_code ec;
    const std::string built = app::builtAssetRoot(argv[0]);
    if (std::filesystem::is_directory(built, ec)) roots.push_back(built);
    FileUtils::getInstance().setSearchPaths(app::searchPathsForRoots(roots));
    // Sections named on the command line are not checked for maps here; one that fails to load
    // shows up later through the driver's hasFailed().
    if (options.sections.empty()) options.sections = findSections(roots);
    if (options.sections.empty()) {
        std::fprintf(stderr, "pwsoak: no sections: no map/C_L_S_black.tmx with its white map under the assets\n");
        return kExitFailed;
    }

    // Never the player's own saves: a fresh directory unless one is named.
    bool ownDataDir = false;
    if (options.dataDir.empty()) {
        // mkdtemp writes the chosen name over the six X's, so it needs this writable string, which
        // afterwards holds the real path.
        std::string pattern = (std::filesystem::temp_directory_path(ec) / "pwsoak-XXXXXX").string();
        if (!mkdtemp(pattern.data())) {
            std::fprintf(stderr, "pwsoak: cannot create a data directory in %s\n", pattern.c_str());
            return kExitFailed;
        }
        options.dataDir = pattern;
        // Marks the directory for removal at the end; one named with --data-dir is left in place.
        ownDataDir = true;
    }
    for (const std::string& dir : {options.dataDir, options.replayDir}) {
        if (!dir.empty() && !FileUtils::getInstance().createDirectory(dir)) {
            std::fprintf(stderr, "pwsoak: cannot create %s\n", dir.c_str());
            return kExitFailed;
        }
    }
    FileUtils::getInstance().setWritablePath(std::filesystem::absolute(options.dataDir, ec).string());

    soak::SoakDriver::Options run;
    run.sections = options.sections;
    run.framesPerSection = options.frames;
    run.seed = options.seed;
    if (!options.replayDir.empty()) run.replayDir = std::filesystem::absolute(options.replayDir, ec).string();
    // Declared before the application so that it outlives it: locals are destroyed in reverse
    // order.
    soak::SoakDriver driver(run);

    std::unique_ptr<PlatformBackend> backend = createHeadlessBackend();
    AudioEngine::getInstance().startDefault(true);
    app::LaunchOptions launch;
    // Must be the same section as the driver's first, since start() expects the game to be
    // entering it already.
    launch.startChapter = options.sections.front().chapter;
    launch.startLevel = options.sections.front().level;
    launch.startSection = options.sections.front().section;
    app::AppDelegate delegate(launch);
    Application application(delegate, *backend);
    driver.start();
    std::printf("pwsoak: seed %llu, %zu sections, %d frames each\n", static_cast<unsigned long long>(options.seed),
                options.sections.size(), options.frames);
    // A run stopped by a fault would lose buffered output, and with it the seed needed to repeat
    // the run.
    std::fflush(stdout);
    const auto began = std::chrono::steady_clock::now();
    // A margin over the sections' frames, in case leaving a level hangs: the
    // soak then ends instead of running for ever.
    const std::uint64_t frameLimit =
        static_cast<std::uint64_t>(options.frames) * (options.sections.size() + 1) + 600;
    // Three sections of 2000 frames give a limit of 2000 * 4 + 600 = 8600, against 6000 planned.
    // Hitting it leaves the driver unfinished, which counts as a failure below.
    int status = application.run(frameLimit);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();

    // Wider than the per-report int: 22 sections of 100000000 frames already pass the int range.
    long long frames = 0;
    for (const soak::SectionReport& report : driver.getReports()) frames += report.frames;
    if (!driver.isFinished()) {
        std::fprintf(stderr, "pwsoak: the run stopped before the last section (%zu of %zu ran)\n",
                     driver.getReports().size(), options.sections.size());
        status = kExitFailed;
    }
    // Deaths and uncompleted sections do not fail the run; they are only recorded in the reports.
    if (driver.hasFailed()) status = kExitFailed;
    std::printf("pwsoak: %lld frames in %.1f s, %s\n", frames, seconds, status == 0 ? "ok" : "FAILED");
    // With the error code overload, a failed removal neither throws nor changes the result.
    if (ownDataDir) std::filesystem::remove_all(options.dataDir, ec);
    // Folds any nonzero status from the application into 1, so that 2 still means a usage error.
    return status == 0 ? kExitClean : kExitFailed;
}
