// A game controller coming, going, or changing a button or an axis. The back end
// (or a replay) fills a plain ControllerRecord and dispatches it as an
// EventController; listeners receive it through EventListenerController.
#pragma once

#include "engine/events/ControllerButton.h"
#include "engine/events/Event.h"

namespace pw {

// What happened, as a copyable value: translation code produces these and
// replays can store them; the event itself cannot be copied.
struct ControllerRecord {
    enum class Kind { CONNECTED, DISCONNECTED, BUTTON_PRESSED, BUTTON_RELEASED, AXIS_MOVED };

    Kind kind = Kind::CONNECTED;
    // The platform's id for this controller while it stays plugged in (SDL's
    // instance id); a controller plugged in again gets a new one.
    int controllerId = 0;
    ControllerButton button = ControllerButton::NONE; // button kinds only
    ControllerAxis axis = ControllerAxis::NONE;       // AXIS_MOVED only
    // AXIS_MOVED: after the dead zone, sticks −1..1 with y up, triggers 0..1.
    float value = 0.0f;

    bool operator==(const ControllerRecord&) const = default;
};

class EventController : public Event {
public:
    using Kind = ControllerRecord::Kind;

    explicit EventController(const ControllerRecord& record) : Event(Type::Controller), _record(record) {}

    Kind getKind() const { return _record.kind; }
    int getControllerId() const { return _record.controllerId; }
    ControllerButton getButton() const { return _record.button; }
    ControllerAxis getAxis() const { return _record.axis; }
    float getValue() const { return _record.value; }
    const ControllerRecord& getRecord() const { return _record; }

private:
    ControllerRecord _record;
};

} // namespace pw
