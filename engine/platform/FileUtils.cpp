#include "engine/platform/FileUtils.h"

#include <sys/stat.h>

#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <new>
#include <system_error>

#include <tinyxml2.h>

#include "engine/base/Log.h"
#include "engine/platform/AtomicWrite.h"

namespace fs = std::filesystem;

namespace pw {
namespace {

// The error_code form reports a failed query as false instead of throwing, so an unreadable path
// counts as absent.
bool isRegularFile(const std::string& path)
{
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

bool isDirectory(const std::string& path)
{
    std::error_code ec;
    return fs::is_directory(path, ec);
}

// An empty path stays empty rather than becoming "/". setWritablePath relies on this to mean the
// default, and an empty search path then adds no prefix to a name.
std::string withTrailingSlash(std::string path)
{
    if (!path.empty() && path.back() != '/') path.push_back('/');
    return path;
}

// Reads a whole file, refusing one larger than the limit before reading it
// (by its size when it has one, else by reading one byte past the limit: a
// device or a pipe has no size). Logs one line for a refusal or a failed read.
FileReadResult readWholeFile(const std::string& path, std::vector<unsigned char>& out, const ReadLimit& limit)
{
    out.clear();
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return errno == ENOENT ? FileReadResult::Missing : FileReadResult::Failed;
    auto tooLarge = [&](const std::string& size) {
        std::fclose(file);
        out.clear();
        logWarning("'" + path + "' is " + size + ", more than " + limit.kind + " may be (" +
                   std::to_string(limit.bytes) + " bytes); not read");
        return FileReadResult::TooLarge;
    };
    struct stat info {};
    const bool sized = ::fstat(::fileno(file), &info) == 0 && S_ISREG(info.st_mode);
    if (sized && static_cast<std::uintmax_t>(info.st_size) > limit.bytes) {
        return tooLarge(std::to_string(info.st_size) + " bytes");
    }
    bool ok = true;
    try {
        if (sized) out.reserve(static_cast<std::size_t>(info.st_size));
        unsigned char chunk[16384];
        for (;;) {
            std::size_t n = std::fread(chunk, 1, sizeof chunk, file);
            if (out.size() + n > limit.bytes) return tooLarge("longer than that");
            out.insert(out.end(), chunk, chunk + n);
            if (n < sizeof chunk) {
                ok = !std::ferror(file);
                break;
            }
        }
    } catch (const std::bad_alloc&) {
        std::fclose(file);
        out = {};
        logError("not enough memory to read '" + path + "'");
        return FileReadResult::Failed;
    }
    std::fclose(file);
    if (!ok) {
        out.clear();
        logWarning("cannot read file: '" + path + "'");
        return FileReadResult::Failed;
    }
    return FileReadResult::Read;
}

// ---- property lists -------------------------------------------------------

// Deeper nesting than this is taken as a broken or hostile file, so that the
// recursive reader can never run out of stack.
constexpr int kMaxPlistDepth = 64;

// Recursive reader for one property list. readTop parses the XML and calls readValue, which sends
// containers to readDict and readArray, and these call readValue again one level deeper. A false
// return passes straight up through all levels, with the reason left in error.
struct PlistReader {
    std::string error; // the first problem found, for the one log line

    bool fail(const tinyxml2::XMLElement* where, const std::string& what)
    {
        // A later failure cannot replace the first message, which lies closest to the cause.
        if (error.empty()) {
            error = what;
            if (where) error += " at line " + std::to_string(where->GetLineNum());
        }
        return false;
    }

    // Strips XML layout around a number, so that "\n 12 " reads as 12. Null text, as from an empty
    // element, gives an empty view. The view points into the document's text and must not outlive
    // it.
    static std::string_view trimmed(const char* text)
    {
        std::string_view s = text ? text : "";
        auto first = s.find_first_not_of(" \t\r\n");
        if (first == std::string_view::npos) return {};
        auto last = s.find_last_not_of(" \t\r\n");
        return s.substr(first, last - first + 1);
    }

    bool readInteger(const tinyxml2::XMLElement* e, VariantValue& out)
    {
        std::string_view text = trimmed(e->GetText());
        // std::from_chars does not accept a leading '+', so it is removed first.
        if (!text.empty() && text.front() == '+') text.remove_prefix(1);
        if (text.empty()) return fail(e, "empty <integer>");
        long long value = 0;
        auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
        // Both a range error and unread trailing text lead here. "99999999999999999999" is past
        // long long and becomes the double 1e20; "1.5" stops at the point and becomes 1.5; "12abc"
        // fails in both attempts and is reported.
        if (ec != std::errc() || end != text.data() + text.size()) {
            // Past the range of long long, or not a number at all; a real still
            // reads a huge integer, anything else is a broken file.
            double big = 0.0;
            auto [bigEnd, bigEc] = std::from_chars(text.data(), text.data() + text.size(), big);
            if (bigEc != std::errc() || bigEnd != text.data() + text.size()) {
                return fail(e, "bad integer '" + std::string(text) + "'");
            }
            out = VariantValue(big);
            return true;
        }
        out = VariantValue(value);
        return true;
    }

    bool readReal(const tinyxml2::XMLElement* e, VariantValue& out)
    {
        std::string_view text = trimmed(e->GetText());
        if (!text.empty() && text.front() == '+') text.remove_prefix(1);
        if (text.empty()) return fail(e, "empty <real>");
        double value = 0.0;
        // from_chars ignores the C locale, so the decimal separator is '.' on any system. Text
        // left over after the number makes the value an error, as does a number outside the range
        // of double.
        auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
        if (ec != std::errc() || end != text.data() + text.size()) {
            return fail(e, "bad real '" + std::string(text) + "'");
        }
        out = VariantValue(value);
        return true;
    }

    bool readDict(const tinyxml2::XMLElement* dict, VariantMap& out, int depth)
    {
        // Children come in pairs, a <key> and then its value, so each round consumes two elements.
        // A repeated key keeps the last value.
        for (const tinyxml2::XMLElement* e = dict->FirstChildElement(); e; e = e->NextSiblingElement()) {
            if (std::string_view(e->Name()) != "key") return fail(e, "expected <key> in <dict>");
            const char* keyText = e->GetText();
            std::string key = keyText ? keyText : "";
            const tinyxml2::XMLElement* valueElement = e->NextSiblingElement();
            if (!valueElement) return fail(e, "key '" + key + "' has no value");
            VariantValue value;
            if (!readValue(valueElement, value, depth + 1)) return false;
            out[key] = std::move(value);
            // Steps onto the value; the loop's own advance then reaches the next key. Without this
            // the value would be taken for a key and refused.
            e = valueElement;
        }
        return true;
    }

    bool readArray(const tinyxml2::XMLElement* array, VariantVector& out, int depth)
    {
        for (const tinyxml2::XMLElement* e = array->FirstChildElement(); e; e = e->NextSiblingElement()) {
            VariantValue value;
            if (!readValue(e, value, depth + 1)) return false;
            out.push_back(std::move(value));
        }
        return true;
    }

    bool readValue(const tinyxml2::XMLElement* e, VariantValue& out, int depth)
    {
        // The top value has depth 0 and each container adds one, so a value inside 64 nested
        // containers is still read and one inside 65 is refused. Checking on entry covers dicts
        // and arrays alike.
        if (depth > kMaxPlistDepth) return fail(e, "nesting deeper than " + std::to_string(kMaxPlistDepth));
        std::string_view name = e->Name();
        if (name == "dict") {
            // Built in a local and moved out only when complete, so a failure inside leaves out
            // unchanged.
            VariantMap map;
            if (!readDict(e, map, depth)) return false;
            out = VariantValue(std::move(map));
        } else if (name == "array") {
            VariantVector vector;
            if (!readArray(e, vector, depth)) return false;
            out = VariantValue(std::move(vector));
        } else if (name == "string" || name == "date" || name == "data") {
            // The text is kept as it stands, without trimming, since spaces in a string may
            // matter. An empty element gives an empty string, not an error.
            const char* text = e->GetText();
            out = VariantValue(std::string(text ? text : ""));
        } else if (name == "integer") {
            return readInteger(e, out);
        } else if (name == "real") {
            return readReal(e, out);
        } else if (name == "true") {
            out = VariantValue(true);
        } else if (name == "false") {
            out = VariantValue(false);
        } else {
            return fail(e, "unknown element <" + std::string(name) + ">");
        }
        return true;
    }

    // The top value: the first element inside <plist>, or a bare top element.
    bool readTop(std::string_view xml, VariantValue& out)
    {
        tinyxml2::XMLDocument doc;
        if (doc.Parse(xml.data(), xml.size()) != tinyxml2::XML_SUCCESS) {
            const char* message = doc.ErrorStr();
            return fail(nullptr, std::string("XML error: ") + (message ? message : "unknown"));
        }
        // RootElement passes over the XML declaration, the doctype and comments before the first
        // element.
        const tinyxml2::XMLElement* top = doc.RootElement();
        if (!top) return fail(nullptr, "no root element");
        if (std::string_view(top->Name()) == "plist") {
            top = top->FirstChildElement();
            if (!top) return fail(nullptr, "empty <plist>");
        }
        // Values must be read while doc is alive, since it owns the elements and their text; the
        // results hold their own strings.
        return readValue(top, out, 0);
    }
};

} // namespace

FileUtils& FileUtils::getInstance()
{
    // A local static is built on first use, and the language makes that initialization happen once
    // even when threads race to it.
    static FileUtils instance;
    return instance;
}

void FileUtils::setSearchPaths(const std::vector<std::string>& paths)
{
    // Normalized before locking, so running lookups are held up only for the final move.
    std::vector<std::string> normalized;
    normalized.reserve(paths.size());
    for (const auto& p : paths) normalized.push_back(withTrailingSlash(p));
    std::unique_lock lock(_mutex);
    _searchPaths = std::move(normalized);
}

void FileUtils::addSearchPath(const std::string& path, bool front)
{
    std::string normalized = withTrailingSlash(path);
    std::unique_lock lock(_mutex);
    if (front) _searchPaths.insert(_searchPaths.begin(), std::move(normalized));
    else _searchPaths.push_back(std::move(normalized));
}

std::vector<std::string> FileUtils::getSearchPaths() const
{
    std::shared_lock lock(_mutex);
    return _searchPaths;
}

std::string FileUtils::lookUp(const std::string& name, bool wantDirectory) const
{
    if (name.empty()) return {};
    // Returned without a look at the disk, which is why isFileExist and isDirectoryExist test the
    // result again.
    if (isAbsolutePath(name)) return name;
    // Both helpers have the same signature, so the choice is a plain function pointer used for
    // every candidate.
    auto exists = wantDirectory ? isDirectory : isRegularFile;
    // Held through the disk checks, so a setter cannot change the list halfway through a search.
    std::shared_lock lock(_mutex);
    if (_searchPaths.empty()) return exists(name) ? name : std::string();
    // The order decides between duplicates: with "res/hd/" before "res/", the name "ui/a.png"
    // gives "res/hd/ui/a.png" if that exists, else "res/ui/a.png".
    for (const auto& prefix : _searchPaths) {
        std::string candidate = prefix + name;
        if (exists(candidate)) return candidate;
    }
    return {};
}

std::string FileUtils::fullPathForFilename(const std::string& name) const
{
    return lookUp(name, false);
}

std::string FileUtils::fullPathForDirectory(const std::string& name) const
{
    return lookUp(name, true);
}

bool FileUtils::isFileExist(const std::string& name) const
{
    std::string path = fullPathForFilename(name);
    // An absolute name comes back unchecked from the lookup, so the file test here is what gives
    // the answer for it.
    return !path.empty() && isRegularFile(path);
}

bool FileUtils::isDirectoryExist(const std::string& name) const
{
    std::string path = fullPathForDirectory(name);
    return !path.empty() && isDirectory(path);
}

FileReadResult FileUtils::readFile(const std::string& name, std::vector<unsigned char>& out,
                                  const ReadLimit& limit) const
{
    out.clear();
    std::string path = fullPathForFilename(name);
    if (path.empty()) return FileReadResult::Missing;
    return readWholeFile(path, out, limit);
}

std::vector<unsigned char> FileUtils::getDataFromFile(const std::string& name, const ReadLimit& limit) const
{
    std::vector<unsigned char> data;
    if (readFile(name, data, limit) == FileReadResult::Missing) logWarning("file not found: '" + name + "'");
    return data;
}

std::string FileUtils::getStringFromFile(const std::string& name, const ReadLimit& limit) const
{
    std::vector<unsigned char> data = getDataFromFile(name, limit);
    return std::string(data.begin(), data.end());
}

bool FileUtils::readValueMapFromData(std::string_view xml, const std::string& sourceName, VariantMap& out) const
{
    // Cleared before parsing, so on each false return the caller holds an empty map, not old
    // entries.
    out.clear();
    PlistReader reader;
    VariantValue top;
    if (!reader.readTop(xml, top)) {
        logWarning("bad property list '" + sourceName + "': " + reader.error);
        return false;
    }
    if (top.getType() != VariantValue::Type::MAP) {
        logWarning("property list '" + sourceName + "' does not hold a dict at the top");
        return false;
    }
    out = std::move(top.asValueMap());
    return true;
}

VariantMap FileUtils::getValueMapFromData(std::string_view xml, const std::string& sourceName) const
{
    VariantMap map;
    // The result flag can be dropped: on failure map is empty and the warning is already logged.
    readValueMapFromData(xml, sourceName, map);
    return map;
}

VariantVector FileUtils::getValueVectorFromData(std::string_view xml, const std::string& sourceName) const
{
    PlistReader reader;
    VariantValue top;
    if (!reader.readTop(xml, top)) {
        logWarning("bad property list '" + sourceName + "': " + reader.error);
        return {};
    }
    // A list with a dict at the top is well formed but still the wrong shape here, so it gets its
    // own message.
    if (top.getType() != VariantValue::Type::VECTOR) {
        logWarning("property list '" + sourceName + "' does not hold an array at the top");
        return {};
    }
    return std::move(top.asValueVector());
}

bool FileUtils::readValueMapFromFile(const std::string& name, VariantMap& out) const
{
    out.clear();
    std::string path = fullPathForFilename(name);
    std::vector<unsigned char> data;
    if (path.empty() || readWholeFile(path, data, readLimit::kPropertyList) != FileReadResult::Read) {
        logWarning("cannot read property list '" + name + "'");
        return false;
    }
    std::string_view xml(reinterpret_cast<const char*>(data.data()), data.size());
    return readValueMapFromData(xml, path, out);
}

VariantMap FileUtils::getValueMapFromFile(const std::string& name) const
{
    VariantMap map;
    readValueMapFromFile(name, map);
    return map;
}

VariantVector FileUtils::getValueVectorFromFile(const std::string& name) const
{
    std::string path = fullPathForFilename(name);
    std::vector<unsigned char> data;
    if (path.empty() || readWholeFile(path, data, readLimit::kPropertyList) != FileReadResult::Read) {
        logWarning("cannot read property list '" + name + "'");
        return {};
    }
    std::string_view xml(reinterpret_cast<const char*>(data.data()), data.size());
    return getValueVectorFromData(xml, path);
}

std::string FileUtils::defaultUserFolder(const char* xdgVariable, const char* homeSuffix, const char* fallback)
{
    // Relative XDG values are to be ignored, as the base-directory rules say.
    const char* xdg = std::getenv(xdgVariable);
    if (xdg && *xdg == '/') return withTrailingSlash(xdg) + "palewayfare/";
    const char* home = std::getenv("HOME");
    if (home && *home) return withTrailingSlash(home) + homeSuffix + "palewayfare/";
    std::error_code ec;
    fs::path cwd = fs::current_path(ec);
    if (ec) return std::string(fallback) + "/";
    return withTrailingSlash(cwd.string()) + fallback + "/";
}

std::string FileUtils::resolveUserFolder(UserFolder& folder, const char* xdgVariable, const char* homeSuffix,
                                         const char* fallback, const char* what) const
{
    {
        std::shared_lock lock(_mutex);
        if (folder.created) return folder.path;
    }
    std::unique_lock lock(_mutex);
    if (folder.created) return folder.path;
    if (folder.path.empty()) folder.path = defaultUserFolder(xdgVariable, homeSuffix, fallback);
    // Tried once per setting; a directory we cannot create is logged once and
    // later writes into it fail on their own.
    folder.created = true;
    std::error_code ec;
    fs::create_directories(folder.path, ec);
    if (!isDirectory(folder.path)) logWarning(std::string("cannot create the ") + what + " '" + folder.path + "'");
    return folder.path;
}

std::string FileUtils::getWritablePath() const
{
    return resolveUserFolder(_writable, "XDG_DATA_HOME", ".local/share/", "palewayfare-data", "writable directory");
}

void FileUtils::setWritablePath(const std::string& dir)
{
    std::unique_lock lock(_mutex);
    _writable.path = dir.empty() ? dir : withTrailingSlash(dir);
    _writable.created = false;
}

std::string FileUtils::getConfigPath() const
{
    return resolveUserFolder(_config, "XDG_CONFIG_HOME", ".config/", "palewayfare-config", "settings directory");
}

void FileUtils::setConfigPath(const std::string& dir)
{
    std::unique_lock lock(_mutex);
    _config.path = dir.empty() ? dir : withTrailingSlash(dir);
    _config.created = false;
}

bool FileUtils::createDirectory(const std::string& path) const
{
    if (path.empty()) return false;
    std::error_code ec;
    fs::create_directories(path, ec);
    // create_directories returns false when there was nothing to create, so its result cannot
    // stand for failure.
    if (!isDirectory(path)) {
        logWarning("cannot create directory '" + path + "'");
        return false;
    }
    return true;
}

bool FileUtils::removeDirectory(const std::string& path) const
{
    std::error_code ec;
    // Normalizing first exposes disguised roots: "/tmp/.." becomes "/" and is refused below.
    fs::path target = fs::path(path).lexically_normal();
    if (path.empty() || target == target.root_path()) {
        logWarning("refusing to remove directory '" + path + "'");
        return false;
    }
    // symlink_status describes a link itself, not its target, so a path naming a link is refused
    // below instead of emptying the directory it points to.
    fs::file_status status = fs::symlink_status(target, ec);
    // Nothing there counts as success, because the caller wants the directory gone.
    if (ec || status.type() == fs::file_type::not_found) return true;
    if (status.type() != fs::file_type::directory) {
        logWarning("not a directory, not removed: '" + path + "'");
        return false;
    }
    fs::remove_all(target, ec);
    // The error from remove_all is tested before the same ec is passed on and overwritten. The
    // second look confirms that the directory is really gone.
    if (ec || fs::exists(fs::symlink_status(target, ec))) {
        logWarning("cannot remove directory '" + path + "'");
        return false;
    }
    return true;
}

bool FileUtils::removeFile(const std::string& path) const
{
    std::error_code ec;
    fs::file_status status = fs::symlink_status(path, ec);
    // A missing file or a directory gives false without a warning; only a removal that fails is
    // logged. A symbolic link is removed itself and its target stays.
    if (ec || status.type() == fs::file_type::not_found || status.type() == fs::file_type::directory) {
        return false;
    }
    if (!fs::remove(path, ec) || ec) {
        logWarning("cannot remove file '" + path + "'");
        return false;
    }
    return true;
}

bool FileUtils::renameFile(const std::string& oldPath, const std::string& newPath) const
{
    std::error_code ec;
    // On POSIX an existing file at newPath is replaced without notice.
    fs::rename(oldPath, newPath, ec);
    if (ec) {
        logWarning("cannot rename '" + oldPath + "' to '" + newPath + "': " + ec.message());
        return false;
    }
    return true;
}

bool FileUtils::writeStringToFile(const std::string& content, const std::string& fullPath) const
{
    return writeFileAtomically(fullPath, content.data(), content.size());
}

bool FileUtils::writeDataToFile(const std::vector<unsigned char>& data, const std::string& fullPath) const
{
    // An empty vector may have a null data(), which writeFileAtomically accepts for size 0, so
    // this writes an empty file.
    return writeFileAtomically(fullPath, data.data(), data.size());
}

bool FileUtils::isPlainRelativeName(std::string_view name)
{
    if (name.empty() || name.front() == '/' || name.front() == '\\') return false;
    std::size_t start = 0;
    // Walks the parts between separators. "a/../b" yields "a", then ".." and fails, while "a..b"
    // is a single part and passes. The last part has end at name.size(), so start becomes size + 1
    // and the loop ends.
    while (start <= name.size()) {
        std::size_t end = name.find_first_of("/\\", start);
        if (end == std::string_view::npos) end = name.size();
        if (name.substr(start, end - start) == "..") return false;
        start = end + 1;
    }
    return true;
}

std::string FileUtils::getDirectoryOf(std::string_view path)
{
    auto slash = path.find_last_of('/');
    if (slash == std::string_view::npos) return {};
    // The slash is kept so that a file name can be appended directly: "ui/main/a.plist" gives
    // "ui/main/". Only '/' separates here, unlike in isPlainRelativeName.
    return std::string(path.substr(0, slash + 1));
}

} // namespace pw
