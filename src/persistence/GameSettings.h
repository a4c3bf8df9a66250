// The player's desktop settings, kept apart from the progress in the settings
// directory (FileUtils::getConfigPath, normally ~/.config/palewayfare/) as
// plain JSON: the window's size and full screen, the music and effect volumes,
// the stick's dead zone and the reduced-motion choice. The format is in
// docs/settings.md.
//
// A file that cannot be used (unreadable, not the expected shape, a value out
// of range) is reported in one line and every setting keeps its default:
// nothing is half applied, and the file is set aside before the first write
// over it, never overwritten. The player's save is not touched either way.
#pragma once

#include <string>
#include <string_view>

namespace pw {

class GameSettings {
public:
    static constexpr const char* kFileName = "settings.json";
    static constexpr int kMinWindowWidth = 320;
    static constexpr int kMinWindowHeight = 200;
    static constexpr int kMaxWindowSide = 16384;
    static constexpr float kDefaultDeadZone = 0.25f;
    static constexpr float kMaxDeadZone = 0.95f;

    struct Values {
        int windowWidth = 1280;
        int windowHeight = 720;
        bool fullscreen = false;
        float musicVolume = 1.0f;  // 0..1
        float effectVolume = 1.0f; // 0..1
        float deadZone = kDefaultDeadZone; // 0..kMaxDeadZone, of the stick's travel
        bool reducedMotion = false;
        bool operator==(const Values&) const = default;
    };

    // Reads `path` (a missing file is no fault: the defaults, true). False,
    // with one logged line naming the file and the fault, for a file that
    // cannot be used; the defaults are kept then.
    bool load(const std::string& path);
    bool loadFromText(std::string_view json, const std::string& sourceName);
    // Writes the values atomically to the path last loaded (or `path`); a file
    // that failed to load is set aside first. False, logged, when it cannot.
    bool save(const std::string& path = {});

    const Values& get() const { return _values; }
    Values& edit() { return _values; }
    // Whether a window size is one the settings accept.
    static bool isWindowSize(int width, int height);
    // Settings files used to live in the data directory: one found there and
    // not yet in the settings directory is copied over once (the old one
    // stays, for older builds). Nothing happens when both are one folder.
    static void adoptOldFile(const std::string& oldDir, const std::string& newDir, const std::string& name);

private:
    Values _values;
    std::string _path;
    bool _unusableOnDisk = false; // the file at _path failed to load and is still there
};

} // namespace pw
