// Feeding recorded keys back in, frame by frame.
#include "input/ReplaySource.h"

namespace pw {

ReplaySource::ReplaySource(ControllerManager* manager, const ReplayFile& replay)
    : _manager(manager), _events(replay.getEvents())
{
}

void ReplaySource::step(int frame)
{
    if (!_manager) return;
    while (_next < _events.size() && _events[_next].frame <= frame) {
        const ReplayFile::Event& event = _events[_next];
        // Advance first: a listener that steps the source again from inside the
        // delivery must not send this event twice.
        ++_next;
        _manager->emitControlEvent(event.type, event.key);
    }
}

} // namespace pw
