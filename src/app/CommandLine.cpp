/*
 * Turns the program's arguments into one set of options or one error line, stopping at the first
 * argument that is wrong. The main loop matches an option by name and pulls its value from the
 * next argument; small strict parsers check numbers, lists, sizes, section names and language
 * tags, and accept a text only when the whole of it fits. Rules that tie two options together wait
 * until the loop is over. Nothing here opens a file or folder, so a path that does not exist goes
 * unnoticed at this stage.
 */
#include "app/CommandLine.h"

#include <charconv>
#include <string_view>

#include "persistence/GameSettings.h"

namespace pw::app {
namespace {

// from_chars stops at the first character that is not a digit, so for "12x" the end pointer falls
// short of the text's end and the count is refused. A number too large for 64 bits sets ec instead
// of wrapping. The output may already hold a value when the result is false (12 in that example),
// so a caller must not use it then.
bool parseFrameCount(const std::string& text, std::uint64_t& out)
{
    if (text.empty() || text[0] == '-' || text[0] == '+') return false;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size() && out >= 1;
}

// "40,300,900": frame counts >= 1, at most kMaxScreenshotFrames of them.
bool parseFrameList(const std::string& text, std::vector<std::uint64_t>& out)
{
    constexpr std::size_t kMaxScreenshotFrames = 1000;
    // A repeated --screenshot-at therefore replaces the earlier list instead of adding to it.
    out.clear();
    std::size_t start = 0;
    while (true) {
        const std::size_t comma = text.find(',', start);
        std::uint64_t frame = 0;
        // For "40,300" the first comma is at 2, giving "40"; the next search starts at 3 and finds
        // none, and substr cuts the oversized length down to the rest, "300". An empty piece, as
        // in "40,,300" or after a trailing comma, fails in parseFrameCount.
        if (!parseFrameCount(text.substr(start, comma - start), frame)) return false;
        out.push_back(frame);
        // Tested after the push, so the 1000th frame is still accepted and the 1001st ends the
        // parse.
        if (out.size() > kMaxScreenshotFrames) return false;
        if (comma == std::string::npos) return true;
        start = comma + 1;
    }
}

// Plain range tests do not depend on the locale, and they take a negative char, which std::isalpha
// must not be given.
bool isAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// "fr", "pt-BR" or "pt_BR".
bool isLanguageTag(const std::string& tag)
{
    // Only the shape is checked, two letters or two, a separator and two; whether such a language
    // exists is not asked, and the case is left as typed.
    if (tag.size() != 2 && tag.size() != 5) return false;
    if (!isAsciiLetter(tag[0]) || !isAsciiLetter(tag[1])) return false;
    if (tag.size() == 5) {
        return (tag[2] == '-' || tag[2] == '_') && isAsciiLetter(tag[3]) && isAsciiLetter(tag[4]);
    }
    return true;
}

// The sign test matters here because from_chars reads a leading minus into a signed int. Zero,
// trailing characters and numbers beyond the range of int are refused too.
bool parsePositive(std::string_view text, int& out)
{
    if (text.empty() || text[0] == '-' || text[0] == '+') return false;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size() && out >= 1;
}

} // namespace

// Needs exactly two underscores: in "1_2_3" they are at 1 and 3, and the pieces between them are
// 1, 2 and 3. The outputs are written one by one, so "1_2_x" fails with chapter and level already
// changed.
bool parseLevelName(const std::string& text, int& chapter, int& level, int& section)
{
    const std::size_t first = text.find('_');
    // Without a first underscore the search must not run, since npos + 1 wraps to 0 and would
    // start over at the beginning. Passing npos on lets the next line refuse both cases.
    const std::size_t second = first == std::string::npos ? first : text.find('_', first + 1);
    if (second == std::string::npos || text.find('_', second + 1) != std::string::npos) return false;
    const std::string_view all(text);
    return parsePositive(all.substr(0, first), chapter) &&
           parsePositive(all.substr(first + 1, second - first - 1), level) &&
           parsePositive(all.substr(second + 1), section);
}

// Width and height are assigned only after every check has passed, so a refused size leaves the
// caller's values alone. A second x, as in "1280x720x2", stays in the height part and fails there.
bool parseWindowSize(const std::string& text, int& width, int& height)
{
    const std::size_t x = text.find('x');
    if (x == std::string::npos) return false;
    const std::string_view all(text);
    int w = 0;
    int h = 0;
    if (!parsePositive(all.substr(0, x), w) || !parsePositive(all.substr(x + 1), h)) return false;
    if (!GameSettings::isWindowSize(w, h)) return false;
    width = w;
    height = h;
    return true;
}

// The arguments must come without the program's own name, which would be refused as an unknown
// option. When an option is repeated, the last value wins, except that --assets collects its
// folders.
ParseResult parseCommandLine(const std::vector<std::string>& args)
{
    GameOptions options;
    // A failure carries no options at all, so values half filled in by a parser do not reach the
    // caller.
    auto fail = [](std::string message) { return ParseResult{std::nullopt, std::move(message)}; };
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Options that take a value read the next argument.
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) return false;
            // Moving i here makes the loop step over the value. The next argument is taken as it
            // stands, even when it begins with dashes: "--record --headless" names a file
            // "--headless".
            out = args[++i];
            return true;
        };
        std::string v;
        if (arg == "--headless") {
            options.headless = true;
        } else if (arg == "--frames") {
            if (!value(v)) return fail("--frames needs a number of frames");
            if (!parseFrameCount(v, options.frames)) return fail("--frames: not a frame count >= 1: " + v);
        } else if (arg == "--assets") {
            if (!value(v) || v.empty()) return fail("--assets needs a directory");
            // The order given is kept, because an earlier folder is meant to win in the search
            // path.
            options.assetDirs.push_back(v);
        } else if (arg == "--data-dir") {
            if (!value(v) || v.empty()) return fail("--data-dir needs a directory");
            options.dataDir = v;
        } else if (arg == "--config-dir") {
            if (!value(v) || v.empty()) return fail("--config-dir needs a directory");
            options.configDir = v;
        } else if (arg == "--fullscreen") {
            options.fullscreen = true;
        } else if (arg == "--window") {
            if (!value(v)) return fail("--window needs a size such as 1280x720");
            if (!parseWindowSize(v, options.windowWidth, options.windowHeight)) {
                // The limits in the message come from the constants of GameSettings, so it follows
                // when they change.
                return fail("--window: not a size such as 1280x720 (" + std::to_string(GameSettings::kMinWindowWidth) +
                            "x" + std::to_string(GameSettings::kMinWindowHeight) + " to " +
                            std::to_string(GameSettings::kMaxWindowSide) + " on a side): " + v);
            }
        } else if (arg == "--lang") {
            if (!value(v)) return fail("--lang needs a language such as en or pt-BR");
            if (!isLanguageTag(v)) return fail("--lang: not a language such as en or pt-BR: " + v);
            options.language = v;
        } else if (arg == "--screenshot") {
            if (!value(v) || v.empty()) return fail("--screenshot needs a file name");
            options.screenshotFile = v;
        } else if (arg == "--screenshot-at") {
            if (!value(v)) return fail("--screenshot-at needs frame counts such as 40,300");
            if (!parseFrameList(v, options.screenshotFrames)) {
                return fail("--screenshot-at: not a list of frame counts >= 1 (at most 1000): " + v);
            }
        } else if (arg == "--reduced-motion") {
            options.reducedMotion = true;
        } else if (arg == "--level") {
            if (!value(v)) return fail("--level needs a section such as 1_1_1");
            if (!parseLevelName(v, options.levelChapter, options.levelLevel, options.levelSection)) {
                return fail("--level: not a section such as 1_1_1: " + v);
            }
        } else if (arg == "--recover") {
            options.recover = true;
        } else if (arg == "--dump-state") {
            if (!value(v) || v.empty()) return fail("--dump-state needs a file name");
            options.dumpStateFile = v;
        } else if (arg == "--replay") {
            if (!value(v) || v.empty()) return fail("--replay needs a file name");
            options.replayFile = v;
        } else if (arg == "--record") {
            if (!value(v) || v.empty()) return fail("--record needs a file name");
            options.recordFile = v;
        } else if (arg == "--result") {
            if (!value(v) || v.empty()) return fail("--result needs a file name");
            options.resultFile = v;
        } else if (arg == "--timing") {
            if (!value(v) || v.empty()) return fail("--timing needs a file name");
            options.timingFile = v;
        } else if (arg == "--help" || arg == "-h") {
            // Help and version are only noted, and parsing goes on, so a wrong argument after them
            // still gives an error.
            options.showHelp = true;
        } else if (arg == "--version") {
            options.showVersion = true;
        } else {
            return fail("unknown option: " + arg);
        }
    }
    // parseLevelName accepts numbers from 1 up, so chapter 0 can only mean that --level was not
    // given. Testing after the loop lets --recover stand before --level.
    if (options.recover && options.levelChapter == 0) {
        return fail("--recover needs --level: it names the section to recover");
    }
    if (options.headless && !options.screenshotFile.empty()) {
        return fail("--screenshot needs a GL context and cannot be used with --headless "
                    "(use SDL_VIDEODRIVER=offscreen on a machine without a display)");
    }
    // An empty file name is refused in the loop, so an empty one here means that --screenshot is
    // absent.
    if (!options.screenshotFrames.empty() && options.screenshotFile.empty()) {
        return fail("--screenshot-at needs --screenshot FILE: the pictures are named after it");
    }
    return ParseResult{options, {}};
}

// The text is kept by hand: an option added to or changed in parseCommandLine needs its line here
// as well.
std::string usageText()
{
    return "usage: palewayfare [options]\n"
           "  --headless        no window, no audio device, no GPU; fixed 1/60 s steps as fast as possible\n"
           "  --frames N        quit after N frames (N >= 1)\n"
           "  --level C_L_S     start chapter C, level L, section S directly, as if chosen on the\n"
           "                    selection screen, unlocking it if needed\n"
           "  --recover         with --level: start the section from its recovery save\n"
           "  --replay FILE     feed the controller keys recorded in FILE (its level or the title,\n"
           "                    unless --level)\n"
           "  --record FILE     write the controller keys of this run to FILE\n"
           "  --result FILE     on exit, write a JSON summary of the run\n"
           "  --dump-state FILE on exit, write the state of the level as JSON\n"
           "  --timing FILE     on exit, write when the first frame and the whole title reached the\n"
           "                    screen, the CPU of the level's frames and the most draw calls a frame\n"
           "                    took, as JSON\n"
           "  --assets DIR      put DIR in front of the asset search path; may be repeated, earlier wins\n"
           "  --data-dir DIR    the writable directory (user file, level saves, screenshots)\n"
           "  --config-dir DIR  the settings directory (settings.json, input.json, gamecontrollerdb.txt);\n"
           "                    by default ~/.config/palewayfare, or the --data-dir directory when given\n"
           "  --fullscreen      start full screen\n"
           "  --window WxH      start with a window of W x H pixels\n"
           "  --lang LL[-CC]    language and country instead of the system's\n"
           "  --screenshot FILE on exit, write the last frame as a PNG (needs a GL context; works with\n"
           "                    SDL_VIDEODRIVER=offscreen on a machine without a display)\n"
           "  --screenshot-at N[,N...]\n"
           "                    with --screenshot: also write the picture after each of these frames, as\n"
           "                    FILE-N.png (in a level FILE-N-black.png, -white or -turn) with a .json\n"
           "                    beside it; such a run draws only those frames and runs as fast as it can\n"
           "  --reduced-motion  the flip between the worlds cross-fades instead of turning the screen\n"
           "  --version         print the version and exit\n"
           "  --help            print this help and exit\n";
}

} // namespace pw::app
