// Plays a replay into the controller manager: stepped once per level frame, it
// sends the events due by that frame exactly as a device would, in file order.
#pragma once

#include <cstddef>
#include <vector>

#include "engine/base/RefPtr.h"
#include "input/ControllerManager.h"
#include "input/ReplayFile.h"

namespace pw {

class ReplaySource {
public:
    ReplaySource(ControllerManager* manager, const ReplayFile& replay);

    // Sends every event whose frame is at most `frame` that has not been sent
    // yet. Steps are expected every frame; a skipped frame is caught up so that
    // no event is lost, and its events keep their order.
    void step(int frame);
    bool isFinished() const { return _next >= _events.size(); }
    int getLastFrame() const { return _events.empty() ? -1 : _events.back().frame; }
    std::size_t getSentCount() const { return _next; }

private:
    RefPtr<ControllerManager> _manager;
    std::vector<ReplayFile::Event> _events;
    std::size_t _next = 0;
};

} // namespace pw
