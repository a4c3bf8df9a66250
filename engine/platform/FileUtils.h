// Where the game's files are: the resource search paths, the writable data
// directory, reading bytes, text and property lists, and the few directory
// operations the game needs (screenshots, clearing user data).
//
// Threads: every read (lookup, exists, read, property list) is safe from the
// preload thread at the same time as the main thread. The search paths and the
// writable path sit behind a reader-writer lock, so setting them while reads run
// is safe too, though the game sets them once at launch.
#pragma once

#include <shared_mutex>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/VariantValue.h"
#include "engine/platform/ReadLimit.h"

namespace pw {

enum class FileReadResult {
    Read,
    Missing,
    TooLarge, // beyond the kind's limit: refused before reading (logged)
    Failed,   // a read error, or no memory to hold it (logged)
};

class FileUtils {
public:
    static FileUtils& getInstance();

    FileUtils(const FileUtils&) = delete;
    FileUtils& operator=(const FileUtils&) = delete;

    // Search paths are prefixes tried in order; each gets a trailing '/'.
    // Relative ones are relative to the working directory. With no search path
    // at all, names are looked up relative to the working directory.
    void setSearchPaths(const std::vector<std::string>& paths);
    void addSearchPath(const std::string& path, bool front = false);
    std::vector<std::string> getSearchPaths() const;

    // An absolute name passes unchanged (whether or not it exists); otherwise
    // the first search path holding a regular file of that name; "" when none.
    std::string fullPathForFilename(const std::string& name) const;
    // Like fullPathForFilename, for directories.
    std::string fullPathForDirectory(const std::string& name) const;
    bool isFileExist(const std::string& name) const;
    bool isDirectoryExist(const std::string& name) const;

    // The whole file found under that name, when it is no larger than the
    // limit of its kind; a larger one is refused before it is read.
    FileReadResult readFile(const std::string& name, std::vector<unsigned char>& out,
                            const ReadLimit& limit = readLimit::kAnyFile) const;
    // Empty, with one warning naming the file, when missing, too large or unreadable.
    std::vector<unsigned char> getDataFromFile(const std::string& name,
                                               const ReadLimit& limit = readLimit::kAnyFile) const;
    std::string getStringFromFile(const std::string& name, const ReadLimit& limit = readLimit::kAnyFile) const;

    // XML property lists (readLimit::kPropertyList): dict, array, string, integer, real, true, false; date
    // and data read as their text. An integer past the int range reads as a
    // double. A missing or malformed file logs one line and gives an empty result.
    VariantMap getValueMapFromFile(const std::string& name) const;
    VariantVector getValueVectorFromFile(const std::string& name) const;
    // The same, telling a bad file (false, logged) from an empty dict.
    bool readValueMapFromFile(const std::string& name, VariantMap& out) const;
    // The same, from text already in memory; sourceName is only for the log.
    VariantMap getValueMapFromData(std::string_view xml, const std::string& sourceName) const;
    bool readValueMapFromData(std::string_view xml, const std::string& sourceName, VariantMap& out) const;
    VariantVector getValueVectorFromData(std::string_view xml, const std::string& sourceName) const;

    // The directory for saves and screenshots, ending in '/', created on first
    // use: $XDG_DATA_HOME/palewayfare/, else $HOME/.local/share/palewayfare/,
    // else palewayfare-data/ under the working directory.
    std::string getWritablePath() const;
    // Overrides the writable directory (the --data-dir option); "" returns to
    // the default, read again from the environment.
    void setWritablePath(const std::string& dir);
    // The directory for settings (window, volumes, bindings, controller
    // mappings), ending in '/', created on first use:
    // $XDG_CONFIG_HOME/palewayfare/, else $HOME/.config/palewayfare/, else
    // palewayfare-config/ under the working directory.
    std::string getConfigPath() const;
    // Overrides it (the --config-dir option); "" returns to the default.
    void setConfigPath(const std::string& dir);

    // Paths below are used as given (absolute, or relative to the working directory).
    // Like mkdir -p; true when the directory exists afterwards.
    bool createDirectory(const std::string& path) const;
    // Removes the directory and everything in it; true when it is gone
    // afterwards. Refuses "" and "/", and a path that is not a directory.
    bool removeDirectory(const std::string& path) const;
    // Removes one file (not a directory); false when it was not there.
    bool removeFile(const std::string& path) const;
    bool renameFile(const std::string& oldPath, const std::string& newPath) const;

    // Both go through writeFileAtomically: the old file stays whole on failure.
    bool writeStringToFile(const std::string& content, const std::string& fullPath) const;
    bool writeDataToFile(const std::vector<unsigned char>& data, const std::string& fullPath) const;

    static bool isAbsolutePath(std::string_view path) { return !path.empty() && path.front() == '/'; }
    // A name read from inside a data file may only point below the file's own
    // directory: not empty, not absolute, no ".." part ('\\' counts as '/').
    static bool isPlainRelativeName(std::string_view name);
    // The directory part of a path including its '/', or "" when there is none.
    static std::string getDirectoryOf(std::string_view path);

private:
    FileUtils() = default;

    // A per-user folder, resolved lazily and created once; guarded by _mutex.
    struct UserFolder {
        std::string path;
        bool created = false;
    };

    std::string lookUp(const std::string& name, bool wantDirectory) const;
    static std::string defaultUserFolder(const char* xdgVariable, const char* homeSuffix, const char* fallback);
    std::string resolveUserFolder(UserFolder& folder, const char* xdgVariable, const char* homeSuffix,
                                  const char* fallback, const char* what) const;

    mutable std::shared_mutex _mutex;
    std::vector<std::string> _searchPaths;
    mutable UserFolder _writable;
    mutable UserFolder _config;
};

} // namespace pw
