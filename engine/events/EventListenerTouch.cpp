/*
 * Creates both kinds of touch listener already autoreleased and without handlers; registering one
 * makes the dispatcher retain it.
 */
#include "engine/events/EventListenerTouch.h"

namespace pw {

EventListenerTouchOneByOne* EventListenerTouchOneByOne::create()
{
    auto* listener = new EventListenerTouchOneByOne();
    listener->autorelease();
    return listener;
}

EventListenerTouchAllAtOnce* EventListenerTouchAllAtOnce::create()
{
    auto* listener = new EventListenerTouchAllAtOnce();
    listener->autorelease();
    return listener;
}

} // namespace pw
