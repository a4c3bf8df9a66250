// The game's command line. Parsing is pure (no side effects) so that every rule
// is tested; the options then configure the engine in AppDelegate.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace pw::app {

struct GameOptions {
    bool headless = false;
    std::uint64_t frames = 0; // 0: no limit
    std::vector<std::string> assetDirs; // earlier wins
    std::string dataDir;
    std::string configDir; // settings, bindings, controller mappings; "" for the default
    bool fullscreen = false; // this run full screen, whatever the settings say
    int windowWidth = 0;     // both 0: the settings' window size
    int windowHeight = 0;
    std::string language; // "LL" or "LL-CC"
    std::string screenshotFile; // the last frame as a PNG, at exit
    // With screenshotFile: more pictures after these frames (a capture run).
    std::vector<std::uint64_t> screenshotFrames;
    bool reducedMotion = false; // the flip cross-fades instead of turning
    // --level C_L_S: start that section directly; all three 0 when not given.
    int levelChapter = 0;
    int levelLevel = 0;
    int levelSection = 0;
    std::string dumpStateFile; // the level's state as JSON, at exit
    bool recover = false;      // with --level: from the section's recovery save
    std::string replayFile;    // controller keys to feed in
    std::string recordFile;    // the run's controller keys, written at exit
    std::string resultFile;    // a JSON summary of the run, written at exit
    std::string timingFile;    // when frames reached the screen, written at exit
    bool showHelp = false;
    bool showVersion = false;
};

struct ParseResult {
    std::optional<GameOptions> options;
    // One line naming the offending option, when options is empty.
    std::string error;
};

// "C_L_S" with three whole numbers >= 1 (no signs, no spaces).
bool parseLevelName(const std::string& text, int& chapter, int& level, int& section);
// "WxH" with two whole numbers (no signs, no spaces); the range is the settings' own.
bool parseWindowSize(const std::string& text, int& width, int& height);

ParseResult parseCommandLine(const std::vector<std::string>& args);
std::string usageText();

} // namespace pw::app
