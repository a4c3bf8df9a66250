// A key going down or up, as the platform back end (or a replay) reports it;
// listeners receive it through EventListenerKeyboard.
#pragma once

#include "engine/events/Event.h"
#include "engine/events/KeyCode.h"

namespace pw {

class EventKeyboard : public Event {
public:
    EventKeyboard(KeyCode code, bool pressed) : Event(Type::Keyboard), _keyCode(code), _pressed(pressed) {}

    KeyCode getKeyCode() const { return _keyCode; }
    bool isPressed() const { return _pressed; }

private:
    KeyCode _keyCode;
    bool _pressed;
};

} // namespace pw
