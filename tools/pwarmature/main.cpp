// pwarmature: checks .ExportJson armature files before they go into the game.
//   pwarmature check FILE...
// prints one line per problem, "FILE:LINE: place: message" (no LINE when the
// problem has none), and exits 1 when there was any, 0 when every file is clean.
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "engine/armature/ArmatureFileCheck.h"
#include "engine/base/Log.h"

namespace {

int usage(const char* message)
{
    std::fprintf(stderr, "pwarmature: %s (usage: pwarmature check FILE...)\n", message);
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) return usage("no command");
    const std::string_view command = argv[1];
    if (command == "--help" || command == "-h") {
        std::printf("usage: pwarmature check FILE...\n");
        return 0;
    }
    if (command != "check") return usage("unknown command");
    if (argc < 3) return usage("no file to check");

    // The problems are the report; the engine's own warnings would repeat them.
    pw::setLogLevel(pw::LogLevel::Silent);
    bool clean = true;
    for (int i = 2; i < argc; ++i) {
        const std::string file = argv[i];
        for (const pw::ArmatureProblem& problem : pw::checkArmatureFile(file)) {
            clean = false;
            const std::string line = pw::formatArmatureProblem(file, problem);
            std::printf("%s\n", line.c_str());
        }
    }
    return clean ? 0 : 1;
}
