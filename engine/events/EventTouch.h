// A touch event: one phase (began, moved, ended, cancelled) for the touches that
// changed together in one report of the platform.
#pragma once

#include <utility>
#include <vector>

#include "engine/events/Event.h"

namespace pw {

class Touch;

class EventTouch : public Event {
public:
    enum class EventCode { BEGAN, MOVED, ENDED, CANCELLED };

    EventTouch() : Event(Type::Touch) {}
    EventTouch(EventCode code, std::vector<Touch*> touches)
        : Event(Type::Touch), _code(code), _touches(std::move(touches))
    {
    }

    EventCode getEventCode() const { return _code; }
    void setEventCode(EventCode code) { _code = code; }
    // The touches are not owned; whoever dispatches keeps them alive.
    const std::vector<Touch*>& getTouches() const { return _touches; }
    void setTouches(std::vector<Touch*> touches) { _touches = std::move(touches); }
    // Lets a dispatcher refill the event without giving up the storage.
    std::vector<Touch*>& editTouches() { return _touches; }

private:
    EventCode _code = EventCode::BEGAN;
    std::vector<Touch*> _touches;
};

} // namespace pw
