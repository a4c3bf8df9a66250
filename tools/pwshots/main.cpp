// pwshots: what a capture run (palewayfare --screenshot-at) wrote, looked over.
// "sheet" lays pictures out as one contact sheet; "check" checks each picture
// by its pixels and the description beside it, and prints one line per
// problem, "FILE: CHECK: MESSAGE", on standard output.
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "ContactSheet.h"
#include "ShotChecks.h"
#include "ShotPicture.h"
#include "app/AppDelegate.h"
#include "engine/platform/FileUtils.h"

namespace {

using namespace pw::shots;

constexpr int kExitClean = 0;
constexpr int kExitProblems = 1;
constexpr int kExitUsage = 2;
// Relative to the asset search paths, which main sets before either command runs.
constexpr const char* kLabelFont = "fonts/DejaVuSans.ttf";

int usage(const std::string& message)
{
    std::fprintf(stderr,
                 "pwshots: %s\n"
                 "usage: pwshots sheet OUT.png [--columns N] [--thumb-width W] PICTURE.png...\n"
                 "       pwshots check PICTURE.png...\n",
                 message.c_str());
    return kExitUsage;
}

// Accepts only text that is a number to its last character and lies within low to high; `out` is
// left alone on failure. "12x" is refused because stoi uses 2 of its 3 characters.
bool parseCount(const std::string& text, int low, int high, int& out)
{
    // stoi throws when there is no number or it does not fit an int; both count as a plain
    // refusal.
    try {
        std::size_t used = 0;
        const int value = std::stoi(text, &used);
        if (used != text.size() || value < low || value > high) return false;
        out = value;
        return true;
    } catch (...) {
        return false;
    }
}

// The first argument is the output file; options and pictures may then come in any order. All
// arguments are read before any picture is loaded, so a --thumb-width given last still applies to
// every thumbnail.
int runSheet(const std::vector<std::string>& args)
{
    if (args.empty()) return usage("sheet needs the file to write");
    const std::string out = args[0];
    SheetLayout layout;
    std::vector<std::string> pictures;
    for (std::size_t i = 1; i < args.size(); ++i) {
        if (args[i] == "--columns" || args[i] == "--thumb-width") {
            int* target = args[i] == "--columns" ? &layout.columns : &layout.thumbWidth;
            if (i + 1 >= args.size() || !parseCount(args[i + 1], 1, 2000, *target)) {
                return usage(args[i] + " needs a whole number from 1 to 2000");
            }
            ++i;
        } else {
            pictures.push_back(args[i]);
        }
    }
    if (pictures.empty()) return usage("sheet needs pictures");
    std::vector<SheetEntry> entries;
    int failed = 0;
    for (const std::string& path : pictures) {
        // Scoped to one turn of the loop, so just one full-size picture is held at a time while
        // the thumbnails gather.
        pw::Image picture;
        if (!picture.initWithImageFile(path) || picture.isEmpty()) {
            std::printf("%s: sheet: not a picture that can be read\n", path.c_str());
            ++failed;
            // An unreadable picture is left out and the sheet is still made from the rest, but the
            // exit code reports the problem.
            continue;
        }
        entries.push_back(SheetEntry{shotName(path), shrinkPicture(picture, layout.thumbWidth)});
    }
    pw::Image sheet = buildContactSheet(entries, layout, kLabelFont);
    // When no picture could be read there are no entries, the sheet comes back empty, and this
    // message follows those for the pictures.
    if (sheet.isEmpty() || !sheet.saveToPNG(out)) {
        std::printf("%s: sheet: could not be written\n", out.c_str());
        return kExitProblems;
    }
    return failed > 0 ? kExitProblems : kExitClean;
}

// A picture that cannot be loaded counts as one problem and the run goes on, so a single run
// reports on all the pictures named.
int runCheck(const std::vector<std::string>& pictures)
{
    if (pictures.empty()) return usage("check needs pictures");
    int problems = 0;
    for (const std::string& path : pictures) {
        ShotPicture shot;
        std::string error;
        if (!loadShotPicture(path, shot, error)) {
            std::printf("%s: read: %s\n", path.c_str(), error.c_str());
            ++problems;
            continue;
        }
        for (const ShotProblem& problem : checkShot(shot)) {
            std::printf("%s: %s: %s\n", path.c_str(), problem.check.c_str(), problem.message.c_str());
            ++problems;
        }
    }
    return problems > 0 ? kExitProblems : kExitClean;
}

} // namespace

// Makes file arguments absolute, points the asset search at the game's own folders, then runs the
// command. The command name is tested last, so an unknown one is reported only after that setup.
int main(int argc, char** argv)
{
    if (argc < 2) return usage("no command");
    const std::string command = argv[1];
    std::vector<std::string> args;
    for (int i = 2; i < argc; ++i) {
        std::error_code ec;
        const std::string arg = argv[i];
        // Pictures are the user's files, named from where the tool was started.
        const bool option = !arg.empty() && arg[0] == '-';
        // Options and the value after a sheet option stay as typed; anything else becomes a full
        // path. Started in /work, "sheet out.png --columns 4 a.png" passes on /work/out.png,
        // --columns, 4 and /work/a.png. Without the exception the 4 would turn into a path and
        // parseCount would refuse it. The test on i keeps the command itself from being taken for
        // an option.
        args.push_back(option || (i > 2 && (std::string(argv[i - 1]) == "--columns" ||
                                             std::string(argv[i - 1]) == "--thumb-width"))
                           ? arg
                           : std::filesystem::absolute(arg, ec).string());
    }
    // The label font is one of the game's assets.
    pw::FileUtils::getInstance().setSearchPaths(pw::app::searchPathsForRoots({pw::app::builtAssetRoot(argv[0])}));
    if (command == "sheet") return runSheet(args);
    if (command == "check") return runCheck(args);
    return usage("unknown command '" + command + "'");
}
