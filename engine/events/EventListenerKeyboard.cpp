/*
 * Creates key listeners already autoreleased; registering one makes the dispatcher retain it.
 */
#include "engine/events/EventListenerKeyboard.h"

namespace pw {

EventListenerKeyboard* EventListenerKeyboard::create()
{
    auto* listener = new EventListenerKeyboard();
    listener->autorelease();
    return listener;
}

} // namespace pw
