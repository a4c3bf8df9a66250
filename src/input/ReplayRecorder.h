// Records the control events of a run, with the level frame each arrived on,
// and writes them as a replay file. It listens on the manager ahead of every
// other listener, so events a screen stops are recorded too.
#pragma once

#include <string>
#include <vector>

#include "engine/base/RefPtr.h"
#include "input/ControllerManager.h"
#include "input/ReplayFile.h"

namespace pw {

class ReplayRecorder {
public:
    static constexpr int kPriority = -1000000;

    // `mapsHash`: the fingerprint of the section's maps, written with the keys.
    ReplayRecorder(ControllerManager* manager, std::string level, std::string mapsHash = {});
    ~ReplayRecorder();
    ReplayRecorder(const ReplayRecorder&) = delete;
    ReplayRecorder& operator=(const ReplayRecorder&) = delete;

    // The level frame that events arriving from now on belong to.
    void setFrame(int frame) { _frame = frame; }
    int getFrame() const { return _frame; }

    const std::vector<ReplayFile::Event>& getEvents() const { return _events; }
    // The run flips with the reduced-motion cross-fade: the file says so.
    void setReducedMotion(bool reduced) { _reducedMotion = reduced; }
    std::string getText() const { return ReplayFile::format(_level, _events, _mapsHash, _reducedMotion); }
    // Atomic: a failed write leaves the old file whole; one line is logged.
    bool writeToFile(const std::string& path) const;

private:
    RefPtr<ControllerManager> _manager;
    std::string _level;
    std::string _mapsHash;
    bool _reducedMotion = false;
    int _frame = 0;
    std::vector<ReplayFile::Event> _events;
};

} // namespace pw
