// pwdata: the game's data files by hand. Prints a scrambled file (catalogue,
// user file, level save) as readable JSON, scrambles plain JSON for shipping,
// and checks a catalogue before it goes into a build.
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include <json/writer.h>

#include "data/CatalogueCheck.h"
#include "data/ValueHelper.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

namespace {

// A script can tell the results apart: 1 comes only from check, for a catalogue that was read but
// has problems, while 2 covers wrong arguments as well as files that cannot be read or written.
constexpr int kExitClean = 0;
constexpr int kExitProblems = 1;
constexpr int kExitUsage = 2;

int usage()
{
    std::cerr << "usage: pwdata decode FILE       print a scrambled (or plain) data file as JSON\n"
                 "       pwdata encode IN OUT     scramble the plain JSON file IN into OUT\n"
                 "       pwdata check FILE        check a catalogue (plain or scrambled)\n";
    return kExitUsage;
}

// Absolute, so that a relative name is never looked up in the game's search
// paths or writable directory.
std::string absolute(const std::string& path)
{
    std::error_code ec;
    std::filesystem::path full = std::filesystem::absolute(path, ec);
    // On an error the name is passed on unchanged, so the later read or write reports the failure.
    return ec ? path : full.string();
}

// Scrambled first (what the game writes), then plain (sources, string tables).
bool readAny(const std::string& path, Json::Value& out, bool& scrambled)
{
    std::vector<unsigned char> data = pw::FileUtils::getInstance().getDataFromFile(path);
    // An empty buffer is the only failure signal here, so a file of zero length is refused in the
    // same way as a missing one.
    if (data.empty()) {
        std::cerr << "pwdata: cannot read '" << path << "' (missing or empty)\n";
        return false;
    }
    std::string text(data.begin(), data.end());
    // Decoding works in place, so it gets a copy and the original bytes stay available for the
    // plain attempt.
    std::string decoded = text;
    pw::ValueHelper::decode(decoded);
    for (bool tryScrambled : {true, false}) {
        Json::Value json = pw::ValueHelper::convertStringToJson(tryScrambled ? decoded : text);
        // Null means this attempt failed, so a document consisting of just null is refused too.
        // The out parameters are written only on success.
        if (!json.isNull()) {
            out = std::move(json);
            scrambled = tryScrambled;
            return true;
        }
    }
    std::cerr << "pwdata: '" << path << "' is neither scrambled nor plain JSON\n";
    return false;
}

int decode(const std::string& path)
{
    Json::Value json;
    bool scrambled = false;
    if (!readAny(path, json, scrambled)) return kExitUsage;
    Json::StreamWriterBuilder builder;
    builder["indentation"] = "  ";
    builder["emitUTF8"] = true;
    std::cout << Json::writeString(builder, json) << '\n';
    return kExitClean;
}

int encode(const std::string& in, const std::string& out)
{
    Json::Value json;
    // Unlike decode and check, this does not go through readAny: the input is read as plain JSON
    // only, with no scrambled attempt first.
    if (!pw::ValueHelper::readJsonFromFile(json, in, false)) {
        std::cerr << "pwdata: cannot read '" << in << "' as plain JSON\n";
        return kExitUsage;
    }
    if (!pw::ValueHelper::writeJsonToFile(json, out, true)) {
        std::cerr << "pwdata: cannot write '" << out << "'\n";
        return kExitUsage;
    }
    return kExitClean;
}

int check(const std::string& path)
{
    Json::Value json;
    bool scrambled = false;
    if (!readAny(path, json, scrambled)) return kExitUsage;
    std::vector<std::string> problems = pw::CatalogueCheck::check(json);
    // Problems go to stderr, and nothing is printed for a catalogue without any.
    for (const std::string& problem : problems) std::cerr << path << ": " << problem << '\n';
    if (!problems.empty()) {
        std::cerr << path << ": " << problems.size() << " problem(s)\n";
        return kExitProblems;
    }
    return kExitClean;
}

} // namespace

int main(int argc, char** argv)
{
    // The program name is dropped, so args[0] is the command. Counts must match exactly: "decode a
    // b" has three arguments and ends in usage().
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() == 2 && args[0] == "decode") return decode(absolute(args[1]));
    if (args.size() == 3 && args[0] == "encode") return encode(absolute(args[1]), absolute(args[2]));
    if (args.size() == 2 && args[0] == "check") return check(absolute(args[1]));
    return usage();
}
