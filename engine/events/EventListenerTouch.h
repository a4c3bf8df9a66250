// The two ways to listen to touches. One-by-one listeners see each touch on its
// own and claim it in onTouchBegan; all-at-once listeners see every touch of a
// report together, minus those a swallowing one-by-one listener took.
#pragma once

#include <functional>
#include <vector>

#include "engine/events/EventListener.h"

namespace pw {

class Event;
class Touch;

class EventListenerTouchOneByOne : public EventListener {
public:
    static EventListenerTouchOneByOne* create();

    // Returning true claims the touch: its moved, ended and cancelled then come to
    // this listener, and to no listener that did not claim it.
    std::function<bool(Touch*, Event*)> onTouchBegan;
    std::function<void(Touch*, Event*)> onTouchMoved;
    std::function<void(Touch*, Event*)> onTouchEnded;
    std::function<void(Touch*, Event*)> onTouchCancelled;

    // A swallowing listener that claims a touch hides it from every listener
    // below it, for the whole life of the touch.
    void setSwallowTouches(bool swallow) { _swallowTouches = swallow; }
    bool isSwallowTouches() const { return _swallowTouches; }

protected:
    EventListenerTouchOneByOne() : EventListener(Type::TouchOneByOne) {}

private:
    bool _swallowTouches = false;
};

class EventListenerTouchAllAtOnce : public EventListener {
public:
    using TouchesHandler = std::function<void(const std::vector<Touch*>&, Event*)>;

    static EventListenerTouchAllAtOnce* create();

    TouchesHandler onTouchesBegan;
    TouchesHandler onTouchesMoved;
    TouchesHandler onTouchesEnded;
    TouchesHandler onTouchesCancelled;

protected:
    EventListenerTouchAllAtOnce() : EventListener(Type::TouchAllAtOnce) {}
};

} // namespace pw
