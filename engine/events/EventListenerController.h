// Listens to game controllers: plugged in, pulled out, buttons and axes. It ranks
// among other controller listeners exactly as key listeners do among theirs, and
// a handler may stop the event for the listeners after it.
#pragma once

#include <functional>

#include "engine/events/ControllerButton.h"
#include "engine/events/EventListener.h"

namespace pw {

class Event;
class EventController;

class EventListenerController : public EventListener {
public:
    static EventListenerController* create();

    std::function<void(int controllerId, Event*)> onConnected;
    std::function<void(int controllerId, Event*)> onDisconnected;
    std::function<void(int controllerId, ControllerButton, Event*)> onButtonPressed;
    std::function<void(int controllerId, ControllerButton, Event*)> onButtonReleased;
    // Sticks −1..1 with y up, triggers 0..1, both after the dead zone.
    std::function<void(int controllerId, ControllerAxis, float value, Event*)> onAxisMoved;

protected:
    EventListenerController() : EventListener(Type::Controller) {}

private:
    friend class EventDispatcher;
    // Calls the handler for the event's kind, if there is one.
    void deliver(EventController& event) const;
};

} // namespace pw
