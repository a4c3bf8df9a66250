// The player's file on disk: reading it with a verdict that tells "no file yet"
// from "a file we cannot use", setting an unusable file aside under a
// timestamped name so that no save ever overwrites it, and the atomic write.
#pragma once

#include <string>

#include <json/value.h>

namespace pw {

class UserDataFile {
public:
    static constexpr const char* kFileName = "palewayfare.data";

    enum class ReadResult {
        Read,       // decoded and parsed; `document` holds it
        Missing,    // no file: a first start
        Unreadable, // a file is there but cannot be read, decoded or parsed
    };

    static ReadResult read(const std::string& path, Json::Value& document);

    // Renames the file at `path` to "<path>.unreadable-<stamp>" (stamp: fourteen
    // digits of local time; "-2", "-3"... when that name is taken), in the same
    // directory, and logs where it went. The new path, or "" when it could not be
    // moved (then nothing was changed).
    static std::string setAside(const std::string& path, const std::string& stamp);

    // Copies the file to "<path>.repaired-<stamp>" (same rule for a taken
    // name), so that a document the load repaired (values dropped or pinned)
    // keeps its original when the repair is saved. The copy's path, or "".
    static std::string copyAside(const std::string& path, const std::string& stamp);

    // Scrambled compact JSON, written atomically: on failure the old file stays.
    static bool write(const Json::Value& document, const std::string& path);
};

} // namespace pw
