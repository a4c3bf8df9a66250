/*
 * Turns one controller event into at most one handler call, picked by the event's kind, and
 * creates the autoreleased listeners that hold those handlers. A kind whose handler was never set
 * is dropped silently, so a listener fills in only what it needs.
 */
#include "engine/events/EventListenerController.h"

#include "engine/events/EventController.h"

namespace pw {

EventListenerController* EventListenerController::create()
{
    auto* listener = new EventListenerController();
    listener->autorelease();
    return listener;
}

void EventListenerController::deliver(EventController& event) const
{
    const int id = event.getControllerId();
    switch (event.getKind()) {
    case EventController::Kind::CONNECTED:
        // Calling an empty std::function throws, so each handler is tested before it is called.
        if (onConnected) onConnected(id, &event);
        break;
    case EventController::Kind::DISCONNECTED:
        if (onDisconnected) onDisconnected(id, &event);
        break;
    case EventController::Kind::BUTTON_PRESSED:
        if (onButtonPressed) onButtonPressed(id, event.getButton(), &event);
        break;
    case EventController::Kind::BUTTON_RELEASED:
        if (onButtonReleased) onButtonReleased(id, event.getButton(), &event);
        break;
    case EventController::Kind::AXIS_MOVED:
        if (onAxisMoved) onAxisMoved(id, event.getAxis(), event.getValue(), &event);
        break;
    }
}

} // namespace pw
