// One finger on the screen, in the design space (y up). The dispatcher creates a
// Touch when the finger goes down and moves it until it lifts; listeners read it
// and may keep it (it is a Ref) to compare later, but never change it.
#pragma once

#include <cstdint>

#include "engine/base/Ref.h"
#include "engine/base/Vec2.h"

namespace pw {

// What a platform back end (or a test, or a replay) reports for one finger.
struct TouchPoint {
    std::intptr_t id = 0;
    Vec2 location;
};

class Touch : public Ref {
public:
    Touch(std::intptr_t id, const Vec2& location)
        : _id(id), _location(location), _previousLocation(location), _startLocation(location)
    {
    }

    std::intptr_t getId() const { return _id; }
    const Vec2& getLocation() const { return _location; }
    // Where the finger was at the report before the latest one.
    const Vec2& getPreviousLocation() const { return _previousLocation; }
    // Where the finger went down.
    const Vec2& getStartLocation() const { return _startLocation; }
    // Movement since the previous report.
    Vec2 getDelta() const { return _location - _previousLocation; }

private:
    friend class EventDispatcher;
    void moveTo(const Vec2& location)
    {
        _previousLocation = _location;
        _location = location;
    }

    std::intptr_t _id;
    Vec2 _location;
    Vec2 _previousLocation;
    Vec2 _startLocation;
};

} // namespace pw
