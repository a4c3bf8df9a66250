/*
 * Reads, checks and writes the settings as one JSON object. load remembers the path and passes the
 * text to loadFromText, which fills a separate set of values and takes it over only when no fault
 * was found. save writes the current values back to the remembered path. The two share
 * _unusableOnDisk: a failed load sets it, and the next save then moves the file aside before
 * writing. adoptOldFile touches files only, so it has to run before load for the copied file to be
 * read.
 */
#include "persistence/GameSettings.h"

#include <json/json.h>

#include <cmath>
#include <cstdio>
#include <ctime>
#include <vector>

#include "data/FileLimits.h"
#include "data/ValueHelper.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "persistence/UserDataFile.h"

namespace pw {
namespace {

// save writes this number and loadFromText accepts no other. The fault text there spells out the 1
// by hand, so it changes along with this.
constexpr int kVersion = 1;

// Each reader leaves `out` alone and names the fault when the member is there
// and wrong; a member left out keeps its default.
bool readBool(const Json::Value& root, const char* key, bool& out, std::string& fault)
{
    // On a const value a missing key yields null and adds nothing, so an explicit null in the file
    // also keeps the default. The root must be an object, which loadFromText checks before it
    // calls the readers.
    const Json::Value& v = root[key];
    if (v.isNull()) return true;
    if (!v.isBool()) {
        fault = std::string("'") + key + "' must be true or false";
        return false;
    }
    out = v.asBool();
    return true;
}

bool readNumber(const Json::Value& root, const char* key, float low, float high, float& out, std::string& fault)
{
    const Json::Value& v = root[key];
    if (v.isNull()) return true;
    if (!v.isNumeric() || !std::isfinite(v.asDouble()) || v.asDouble() < low || v.asDouble() > high) {
        // %g drops needless zeros, so the limits of a volume read "0 to 1".
        char range[64];
        std::snprintf(range, sizeof range, "%g to %g", static_cast<double>(low), static_cast<double>(high));
        fault = std::string("'") + key + "' must be a number from " + range;
        return false;
    }
    out = static_cast<float>(v.asDouble());
    return true;
}

std::string localStamp()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // Fourteen digits and the closing NUL take 15 of the 16 bytes.
    char text[16];
    std::strftime(text, sizeof text, "%Y%m%d%H%M%S", &local);
    return text;
}

} // namespace

bool GameSettings::isWindowSize(int width, int height)
{
    return width >= kMinWindowWidth && height >= kMinWindowHeight && width <= kMaxWindowSide &&
           height <= kMaxWindowSide;
}

void GameSettings::adoptOldFile(const std::string& oldDir, const std::string& newDir, const std::string& name)
{
    FileUtils& files = FileUtils::getInstance();
    // Joined without a separator, so both directories must end in a slash.
    const std::string from = oldDir + name;
    const std::string to = newDir + name;
    // A file already in the new place wins; copying again would undo the settings changed since
    // the first copy.
    if (oldDir == newDir || files.isFileExist(to) || !files.isFileExist(from)) return;
    const std::vector<unsigned char> bytes = files.getDataFromFile(from, readLimit::kSettings);
    // An empty result covers a failed read as well as an empty file; neither may create a settings
    // file in the new place.
    if (bytes.empty() || !files.writeDataToFile(bytes, to)) {
        logWarning(from + ": cannot be copied to the settings directory " + newDir);
        return;
    }
    logInfo(from + ": copied to " + to + ", where the game keeps it from now on");
}

bool GameSettings::load(const std::string& path)
{
    // Kept even when the file is missing or bad, so that a later save without a path knows where
    // to write.
    _path = path;
    _values = Values{};
    _unusableOnDisk = false;
    const FileUtils& files = FileUtils::getInstance();
    if (!files.isFileExist(path)) return true;
    const std::string text = files.getStringFromFile(path, readLimit::kSettings);
    if (text.empty()) {
        logWarning(path + ": cannot be read or is empty; using the default settings");
        // Marks the file for save, which must move it aside instead of writing over it.
        _unusableOnDisk = true;
        return false;
    }
    _unusableOnDisk = !loadFromText(text, path);
    return !_unusableOnDisk;
}

bool GameSettings::loadFromText(std::string_view json, const std::string& sourceName)
{
    // Defaults come first, so each early return leaves them in force. The path and _unusableOnDisk
    // are left alone; load sets those.
    _values = Values{};
    const Json::Value root = ValueHelper::convertStringToJson(json);
    std::string fault;
    Values read;
    if (!root.isObject()) {
        // Has to be the first test, since looking up a key in an array or a number is an error in
        // JsonCpp. The branches after it rely on an object.
        fault = "not a JSON object";
    } else if (const Json::Value& version = root["version"];
               !version.isNull() && !(version.isInt() && version.asInt() == kVersion)) {
        // A file without a version is accepted and read as version 1.
        fault = "'version' must be 1";
    } else if (const Json::Value& window = root["window"]; !window.isNull()) {
        // A window that is no object gives two nulls, which fail the isInt test below and so share
        // its message. The same happens when only one side is given: width and height come
        // together or not at all.
        const Json::Value& w = window.isObject() ? window["width"] : Json::Value();
        const Json::Value& h = window.isObject() ? window["height"] : Json::Value();
        // isInt goes before asInt, which throws for a number outside the int range: 5000000000 is
        // reported as a fault instead.
        if (!w.isInt() || !h.isInt() || !isWindowSize(w.asInt(), h.asInt())) {
            fault = "'window' must hold a whole 'width' from " + std::to_string(kMinWindowWidth) + " and 'height' from " +
                    std::to_string(kMinWindowHeight) + ", each up to " + std::to_string(kMaxWindowSide);
        } else {
            read.windowWidth = w.asInt();
            read.windowHeight = h.asInt();
        }
    }
    if (fault.empty()) {
        // Stops at the first fault; `fault` says which.
        static_cast<void>(readBool(root, "fullscreen", read.fullscreen, fault) &&
            readNumber(root, "musicVolume", 0.0f, 1.0f, read.musicVolume, fault) &&
            readNumber(root, "effectVolume", 0.0f, 1.0f, read.effectVolume, fault) &&
            readNumber(root, "deadZone", 0.0f, kMaxDeadZone, read.deadZone, fault) &&
            readBool(root, "reducedMotion", read.reducedMotion, fault));
    }
    // One fault discards all: a good window of 1920 by 1080 beside a musicVolume of 2 still ends
    // as 1280 by 720.
    if (!fault.empty()) {
        logWarning(sourceName + ": " + fault + ", using the default settings");
        return false;
    }
    _values = read;
    return true;
}

bool GameSettings::save(const std::string& path)
{
    // The flag speaks of the file at the old path, so it is dropped on a change of path. Passing
    // the same path again keeps it.
    if (!path.empty() && path != _path) {
        _path = path;
        _unusableOnDisk = false;
    }
    if (_path.empty()) return false;
    FileUtils& files = FileUtils::getInstance();
    // The file may have been deleted since the load; then there is nothing to move aside.
    if (_unusableOnDisk && files.isFileExist(_path)) {
        // The player's own edit may hold more than we could read: keep it.
        if (UserDataFile::setAside(_path, localStamp()).empty()) {
            // The flag stays set on this way out, so the next save tries to move the file again
            // before it writes anything.
            logWarning(_path + ": cannot be set aside, so the settings are not saved over it");
            return false;
        }
    }
    // From here on the file at the path is our own. Were the flag left set, the next save would
    // move good settings aside.
    _unusableOnDisk = false;
    Json::Value root(Json::objectValue);
    root["version"] = kVersion;
    root["window"]["width"] = _values.windowWidth;
    root["window"]["height"] = _values.windowHeight;
    root["fullscreen"] = _values.fullscreen;
    // Floats written as the short decimals a person would type.
    const auto decimal = [](float v) { return std::round(static_cast<double>(v) * 1000.0) / 1000.0; };
    root["musicVolume"] = decimal(_values.musicVolume);
    root["effectVolume"] = decimal(_values.effectVolume);
    root["deadZone"] = decimal(_values.deadZone);
    root["reducedMotion"] = _values.reducedMotion;
    Json::StreamWriterBuilder builder;
    builder["indentation"] = "  ";
    // JsonCpp ends its text without a newline, so one is added.
    const std::string text = Json::writeString(builder, root) + "\n";
    // The directory may not exist before the first save. The result is not looked at, because a
    // failure shows up in the write that follows.
    files.createDirectory(FileUtils::getDirectoryOf(_path));
    if (!files.writeStringToFile(text, _path)) {
        logWarning(_path + ": the settings cannot be written");
        return false;
    }
    return true;
}

} // namespace pw
