// Listens to keys going down and up. A handler gets the event so that it can
// stop it: a modal dialog takes the back key before the screen under it does.
#pragma once

#include <functional>

#include "engine/events/EventListener.h"
#include "engine/events/KeyCode.h"

namespace pw {

class Event;

class EventListenerKeyboard : public EventListener {
public:
    static EventListenerKeyboard* create();

    std::function<void(KeyCode, Event*)> onKeyPressed;
    std::function<void(KeyCode, Event*)> onKeyReleased;

protected:
    EventListenerKeyboard() : EventListener(Type::Keyboard) {}
};

} // namespace pw
