// pwlevel: the level maps by hand. "mirror" rewrites a section's white terrain
// as the half-turned complement of its black terrain; "check" checks one
// section, or every shipped map and the order the game reaches them in;
// "stamp" rewrites replays' maps lines for the maps as they are now.
// Problems are printed one a line, "FILE: MESSAGE", on standard output; the
// engine's own warnings about a file go to standard error.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "ContentFolder.h"
#include "LevelCheck.h"
#include "LevelMirror.h"
#include "LevelOrder.h"
#include "ReplayStamp.h"
#include "engine/base/Log.h"
#include "engine/base/ReleasePool.h"
#include "engine/platform/FileUtils.h"

namespace {

using namespace pw::level;

// The exit code tells a script whether the maps are at fault (1) or the command line or content
// folder is (2).
constexpr int kExitClean = 0;
constexpr int kExitProblems = 1;
constexpr int kExitUsage = 2;

int usage(const std::string& message)
{
    std::fprintf(stderr,
                 "pwlevel: %s\n"
                 "usage: pwlevel mirror C_L_S [--content DIR]   write the white terrain from the black one\n"
                 "       pwlevel check [C_L_S] [--content DIR]  check one section, or every section map\n"
                 "           [--any-order]                  sections entered directly: skip the selection order\n"
                 "       pwlevel stamp REPLAY... [--assets DIR]... [--content DIR]\n"
                 "                                              stamp replays with their maps' fingerprint\n"
                 "                                              (maps found in each --assets DIR, then the content)\n",
                 message.c_str());
    return kExitUsage;
}

struct Arguments {
    std::string command;
    std::string section;
    std::string contentDir;
    // The sections are entered directly (as the tests enter theirs), so the
    // order the selection screen reaches levels in is not checked.
    bool anyOrder = false;
    std::vector<std::string> replays;   // stamp
    std::vector<std::string> assetDirs; // stamp, earlier wins
};

// Fills `args`; on a usage error returns the message.
std::string parseArguments(int argc, char** argv, Arguments& args)
{
    if (argc < 2) return "no command";
    args.command = argv[1];
    if (args.command != "mirror" && args.command != "check" && args.command != "stamp") {
        return "unknown command '" + args.command + "'";
    }
    const bool stamping = args.command == "stamp";
    for (int i = 2; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--content") {
            if (i + 1 >= argc) return "--content needs a folder";
            args.contentDir = argv[++i];
        } else if (arg == "--any-order" && args.command == "check") {
            args.anyOrder = true;
        } else if (arg == "--assets" && stamping) {
            if (i + 1 >= argc) return "--assets needs a folder";
            args.assetDirs.push_back(argv[++i]);
        } else if (!arg.empty() && arg[0] == '-') {
            return "unknown option '" + arg + "'";
        } else if (stamping) {
            args.replays.push_back(arg);
        } else if (args.section.empty()) {
            args.section = arg;
        } else {
            return "more than one section given ('" + args.section + "', '" + arg + "')";
        }
    }
    if (args.command == "mirror" && args.section.empty()) return "mirror needs a section, e.g. 1_2_1";
    if (stamping && args.replays.empty()) return "stamp needs one replay file or more";
    return std::string();
}

void printProblems(const LevelProblems& problems)
{
    for (const LevelProblem& problem : problems) std::printf("%s\n", formatProblem(problem).c_str());
}

int runMirror(const ContentFolder& content, const SectionId& id)
{
    const MirrorResult result = LevelMirror::mirror(content, id);
    // No main loop runs in this tool to empty the release pool, so it is cleared by hand once the
    // engine's work for the section is over.
    pw::ReleasePool::getInstance().clear();
    if (!result.ok) {
        std::printf("%s\n", result.problem.c_str());
        return kExitProblems;
    }
    const std::string shown = ContentFolder::display(result.whitePath);
    // Both outcomes count as success: a second run on the same section finds nothing to change and
    // still exits with 0.
    if (result.written) {
        std::printf("%s: wrote the complement of the black terrain (%d cell(s) changed)\n", shown.c_str(),
                    result.changedCells);
    } else {
        std::printf("%s: already the complement of the black terrain; left as it was\n", shown.c_str());
    }
    return kExitClean;
}

int runCheck(const ContentFolder& content, const std::string& sectionText, bool anyOrder)
{
    LevelProblems problems;
    LevelCheck check(content);
    check.loadCatalogue(problems);
    std::vector<SectionId> sections;
    std::vector<std::string> notes;
    if (!sectionText.empty()) {
        sections.push_back(*parseSectionId(sectionText));
    } else {
        sections = LevelOrder::findSections(content, problems);
        if (!anyOrder) LevelOrder::check(content, sections, problems, &notes);
    }
    for (const std::string& note : notes) std::printf("pwlevel: note: %s\n", note.c_str());
    for (const SectionId& id : sections) {
        check.checkSection(id, problems);
        pw::ReleasePool::getInstance().clear();
    }
    printProblems(problems);
    if (!problems.empty()) {
        std::printf("pwlevel: %zu problem(s) in %zu section(s)\n", problems.size(), sections.size());
        return kExitProblems;
    }
    std::printf("pwlevel: %zu section(s) checked, no problems\n", sections.size());
    return kExitClean;
}

int runStamp(const std::vector<std::string>& replays)
{
    int failures = 0;
    for (const std::string& replay : replays) {
        // Named from where the tool runs, not looked up in the assets.
        std::error_code ec;
        const StampResult result = ReplayStamp::stamp(std::filesystem::absolute(replay, ec).string());
        std::printf("%s\n", result.message.c_str());
        if (!result.ok) ++failures;
        pw::ReleasePool::getInstance().clear();
    }
    return failures == 0 ? kExitClean : kExitProblems;
}

// The game's search path: every --assets folder in front of the content, each
// with its "res" and "animation" folders.
bool putAssetsInFront(const std::vector<std::string>& dirs)
{
    // Opening a folder sets the search paths to its own, so the content's are taken first.
    const std::vector<std::string> content = pw::FileUtils::getInstance().getSearchPaths();
    std::vector<std::string> paths;
    for (const std::string& dir : dirs) {
        ContentFolder folder;
        if (!folder.open(dir)) return false;
        for (const char* below : {"", "/res", "/animation"}) paths.push_back(folder.getRoot() + below);
    }
    paths.insert(paths.end(), content.begin(), content.end());
    pw::FileUtils::getInstance().setSearchPaths(paths);
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    Arguments args;
    const std::string error = parseArguments(argc, argv, args);
    if (!error.empty()) return usage(error);
    if (!args.section.empty() && !parseSectionId(args.section)) {
        return usage("'" + args.section + "' is not a section (C_L_S, numbers from 1, e.g. 1_2_1)");
    }

    std::string dir = args.contentDir;
    if (dir.empty()) {
        dir = ContentFolder::findDefault(argc > 0 ? argv[0] : "");
        if (dir.empty()) return usage("no content/ folder found above the executable or the current folder; "
                                      "name one with --content");
    }
    ContentFolder content;
    if (!content.open(dir)) return usage("'" + dir + "' is not a folder");

    // Warnings name the map they are about; debug and info lines are noise here.
    pw::setLogLevel(pw::LogLevel::Warning);
    if (args.command == "stamp") {
        // open() set the content's search paths; the --assets folders go in front.
        if (!putAssetsInFront(args.assetDirs)) return usage("an --assets folder is not a folder");
        return runStamp(args.replays);
    }
    if (args.command == "mirror") return runMirror(content, *parseSectionId(args.section));
    return runCheck(content, args.section, args.anyOrder);
}
