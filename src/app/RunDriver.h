// A run of the game driven from the command line: recorded keys fed into the
// controller manager frame by frame, the keys of the run recorded, the run
// ended when the level ends (or some frames after the replay's last key) or,
// with a frame limit, at that limit, going on through what follows the level's
// end; and a summary of the driven level written at exit. A death goes on
// through the dialogs that follow it too, and a recovery or a restart of the
// section is still the run of that section: its frames are counted from the
// section's first frame on, across such attempts.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include <json/value.h>

#include "input/ReplayFile.h"

namespace pw {

class ControllerManager;
class ReplaySource;
class ReplayRecorder;

class RunDriver {
public:
    // With a replay and no frame limit, the run ends this many frames after
    // the replay's last key.
    static constexpr int kFramesAfterReplay = 600;

    struct Options {
        std::string replayFile;
        std::string recordFile;
        std::string resultFile;
        std::uint64_t frameLimit = 0; // 0: none
        bool endWithLevel = false;    // a headless run that started a level directly
        // The replay's keys go in from the run's first frame (a replay from the
        // title screen), not from its first level's.
        bool replayFromStart = false;
        // --reduced-motion: the flip cross-fades, whatever the replay or the
        // user file says.
        bool reducedMotion = false;
    };

    explicit RunDriver(Options options);
    ~RunDriver();
    RunDriver(const RunDriver&) = delete;
    RunDriver& operator=(const RunDriver&) = delete;

    // Reads the replay. False when it cannot be read or a line is malformed:
    // getError() names the file and the line.
    bool prepare();
    const std::string& getError() const { return _error; }
    const ReplayFile& getReplay() const { return _replay; }
    bool hasReplay() const { return !_options.replayFile.empty(); }

    void setEndWithLevel(bool end) { _options.endWithLevel = end; }
    void setReplayFromStart(bool fromStart) { _options.replayFromStart = fromStart; }
    // Schedules the per-frame work; call once the controller manager exists.
    // A run that plays or records keys fixes the flip's style for the run
    // (the option, else the replay's, else the turn), so that the same keys
    // always give the same run whatever the user file holds.
    void start();
    // Writes the recording and the result (both atomically); false when one
    // of them could not be written.
    bool finish();

    // The replay was recorded on other maps than the section's: the run was
    // stopped at its first frame, and getError() says which section.
    bool isStale() const { return _stale; }

    // "complete", "dead" or "running" as the run stands now: a section that
    // died and was then finished by a later attempt is "complete".
    std::string getOutcome() const;
    // The driven level's summary: taken when its outcome was decided (a run
    // that goes on past the level's end still reports that level), else as
    // the level stands now.
    Json::Value buildResult() const;

private:
    void update();
    void attachToLevel();
    Json::Value buildLiveResult() const;
    // The frame (of the level, or of the run for a replay from the title) at
    // which a replay without a frame limit ends.
    std::int64_t replayEndFrame() const;
    // False (and the run ends) when the replay's maps hash is not the section's.
    bool checkReplayMaps(const std::string& mapsHash);
    ControllerManager* findControllerManager() const;
    // Frames since the driven section's first frame (0 before it started).
    std::uint64_t clockFrame() const;

    Options _options;
    ReplayFile _replay;
    std::string _error;
    std::unique_ptr<ReplaySource> _source;
    std::unique_ptr<ReplayRecorder> _recorder;
    bool _attached = false;
    bool _stale = false;
    std::string _level;
    std::string _outcome = "running";
    Json::Value _decided; // the result when the outcome was decided; null before
    bool _decideNext = false;
    // The current attempt's hero has died or won (so that each ending counts once).
    bool _heroEnded = false;
    std::uint64_t _levelFrames = 0;
    // The director's frame at which the driven section's frame 0 was.
    std::uint64_t _clockStart = 0;
    // Updates since the run started, for a replay that counts from there.
    std::int64_t _runFrames = 0;
    int _jumpsAtStart = 0;
    int _deathsAtStart = 0;
};

} // namespace pw
