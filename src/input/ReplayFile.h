// A replay: the controller keys of one run, each with the level frame at which it
// goes in, as the plain text file of docs/controls.md reads and writes them. The
// reader checks every line and names the first bad one.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace pw {

class ReplayFile {
public:
    static constexpr const char* kHeader = "palewayfare-replay 1";
    // The level line of a replay that starts at the title screen: its frames
    // count from the run's first frame, and its keys find their way in.
    static constexpr const char* kFromTitle = "title";
    // The last frame an event may name: over 190 days of play at 60 frames a
    // second, and far enough below the counters' range that the frames a run
    // goes on after its last event never overflow.
    static constexpr int kMaxFrame = 1'000'000'000;

    struct Event {
        int frame = 0;
        int key = 0;  // ControllerKey
        int type = 0; // ControllerEventType
        bool operator==(const Event&) const = default;
    };

    // The whole text must be well formed: on any fault the replay is left empty,
    // getError() says what and getErrorLine() where (1-based), and the result is
    // false. Nothing is logged here; the caller decides how to report it.
    bool parse(std::string_view text);
    // Reads through FileUtils; a missing or unreadable file is an error at line 0.
    bool loadFromFile(const std::string& path);

    // "C_L_S" (or "title") as written in the file.
    const std::string& getLevel() const { return _level; }
    // Chapter, level and section are 0 then.
    bool isFromTitle() const { return _level == kFromTitle; }
    int getChapter() const { return _chapter; }
    int getLevelNumber() const { return _levelNumber; }
    int getSection() const { return _section; }
    // The fingerprint of the section's maps the replay was recorded on (the
    // optional line "maps HASH" after the level line), or empty.
    const std::string& getMapsHash() const { return _mapsHash; }
    // The run was recorded with the reduced-motion flip (the optional line
    // "motion reduced" before the events; "motion turn" says the default).
    // The flip's length changes when the world next moves, so a replay plays
    // with the flip it was recorded with.
    bool getReducedMotion() const { return _reducedMotion; }
    const std::vector<Event>& getEvents() const { return _events; }
    // The frame of the last event, or -1 for a replay without events.
    int getLastFrame() const { return _events.empty() ? -1 : _events.back().frame; }

    const std::string& getError() const { return _error; }
    int getErrorLine() const { return _errorLine; }

    // The file text for a level and its events (frames must not go backwards),
    // with the maps line when a hash is given.
    static std::string format(const std::string& level, const std::vector<Event>& events,
                              const std::string& mapsHash = {}, bool reducedMotion = false);
    // "C_L_S" with three whole numbers of 1..999, nothing else.
    static bool parseLevel(std::string_view text, int& chapter, int& level, int& section);

private:
    bool fail(int line, std::string message);

    std::string _level;
    std::string _mapsHash;
    bool _reducedMotion = false;
    bool _motionGiven = false;
    int _chapter = 0;
    int _levelNumber = 0;
    int _section = 0;
    std::vector<Event> _events;
    std::string _error;
    int _errorLine = 0;
};

} // namespace pw
