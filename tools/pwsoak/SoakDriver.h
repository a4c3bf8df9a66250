// Plays a list of sections one after the other inside one run of the game,
// feeding each attempt a fresh random replay through the replay source, as
// recorded keys go in. Deaths restart a section the way the game does in play;
// when a section's frames are used up the driver leaves the level, as the
// pause menu's home button does, and enters the next one.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "input/ReplayFile.h"

namespace pw {
class ControllerManager;
class ReplaySource;
} // namespace pw

namespace pw::soak {

struct SoakSection {
    int chapter = 0;
    int level = 0;
    int section = 0;
    std::string getName() const;
};

// What one section went through.
struct SectionReport {
    std::string name;
    int frames = 0;        // every frame spent on the section, fades and restarts included
    int levelFrames = 0;   // of those, the frames with the section loaded
    int deaths = 0;
    int restarts = 0;      // loads of the section after its first
    int completions = 0;
    bool entered = false;  // false: the section could not be entered, or never finished loading
    std::string outcome;   // of the last attempt: "complete", "dead" or "running"
};

class SoakDriver {
public:
    struct Options {
        std::vector<SoakSection> sections;
        int framesPerSection = 2000;
        std::uint64_t seed = 1;
        std::string replayDir; // when set, each attempt's keys are written to <dir>/<section>-<attempt>.txt
    };

    explicit SoakDriver(Options options);
    ~SoakDriver();
    SoakDriver(const SoakDriver&) = delete;
    SoakDriver& operator=(const SoakDriver&) = delete;

    // Schedules the per-frame work; the game must already be entering the first section.
    void start();
    bool isFinished() const { return _index >= _options.sections.size(); }
    // A section that never loaded, or a replay the reader refused.
    bool hasFailed() const { return _failed; }
    const std::vector<SectionReport>& getReports() const { return _reports; }

private:
    void update();
    void play(SectionReport& report);
    void beginAttempt(SectionReport& report);
    void finishSection();
    void releaseHeldKeys();
    ControllerManager* getManager() const;

    Options _options;
    std::size_t _index = 0;
    std::vector<SectionReport> _reports;
    bool _failed = false;

    // The attempt being played.
    bool _inAttempt = false;
    int _attempts = 0;
    std::uint64_t _lastLevelFrame = 0;
    int _lastState = -1;
    std::vector<ReplayFile::Event> _events;
    std::unique_ptr<ReplaySource> _source;
};

} // namespace pw::soak
