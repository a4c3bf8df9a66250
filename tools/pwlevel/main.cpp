// pwlevel: the level maps by hand. "mirror" rewrites a section's white terrain
// as the half-turned complement of its black terrain; "check" checks one
// section, or every shipped map and the order the game reaches them in.
// Problems are printed one a line, "FILE: MESSAGE", on standard output; the
// engine's own warnings about a file go to standard error.
#include <cstdio>
#include <string>
#include <vector>

#include "ContentFolder.h"
#include "LevelCheck.h"
#include "LevelMirror.h"
#include "LevelOrder.h"
#include "engine/base/Log.h"
#include "engine/base/ReleasePool.h"

namespace {

using namespace pw::level;

constexpr int kExitClean = 0;
constexpr int kExitProblems = 1;
constexpr int kExitUsage = 2;

int usage(const std::string& message)
{
    std::fprintf(stderr,
                 "pwlevel: %s\n"
                 "usage: pwlevel mirror C_L_S [--content DIR]   write the white terrain from the black one\n"
                 "       pwlevel check [C_L_S] [--content DIR]  check one section, or every section map\n"
                 "           [--any-order]                  sections entered directly: skip the selection order\n",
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
};

// Fills `args`; on a usage error returns the message.
std::string parseArguments(int argc, char** argv, Arguments& args)
{
    if (argc < 2) return "no command";
    args.command = argv[1];
    if (args.command != "mirror" && args.command != "check") return "unknown command '" + args.command + "'";
    for (int i = 2; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--content") {
            if (i + 1 >= argc) return "--content needs a folder";
            args.contentDir = argv[++i];
        } else if (arg == "--any-order") {
            args.anyOrder = true;
        } else if (!arg.empty() && arg[0] == '-') {
            return "unknown option '" + arg + "'";
        } else if (args.section.empty()) {
            args.section = arg;
        } else {
            return "more than one section given ('" + args.section + "', '" + arg + "')";
        }
    }
    if (args.command == "mirror" && args.section.empty()) return "mirror needs a section, e.g. 1_2_1";
    return std::string();
}

void printProblems(const LevelProblems& problems)
{
    for (const LevelProblem& problem : problems) std::printf("%s\n", formatProblem(problem).c_str());
}

int runMirror(const ContentFolder& content, const SectionId& id)
{
    const MirrorResult result = LevelMirror::mirror(content, id);
    pw::ReleasePool::getInstance().clear();
    if (!result.ok) {
        std::printf("%s\n", result.problem.c_str());
        return kExitProblems;
    }
    const std::string shown = ContentFolder::display(result.whitePath);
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
    if (!sectionText.empty()) {
        sections.push_back(*parseSectionId(sectionText));
    } else {
        sections = LevelOrder::findSections(content, problems);
        if (!anyOrder) LevelOrder::check(content, sections, problems);
    }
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
    if (args.command == "mirror") return runMirror(content, *parseSectionId(args.section));
    return runCheck(content, args.section, args.anyOrder);
}
