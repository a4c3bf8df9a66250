// A door the hero passes one way only: each contact step its body asks whether
// she is already wholly on the closed side; if not, the contact is switched
// off for that step and she goes through. Everything else meets a solid door.
#pragma once

#include "data/Direction.h"
#include "engine/base/Size.h"
#include "engine/base/Vec2.h"
#include "framework/Comp.h"
#include "world/Unit.h"

namespace pw {

class OneSideDoorComp : public Comp<Unit> {
    PW_COMP_RTTI(Comp<Unit>)

public:
    static OneSideDoorComp* create();
    bool init() { return true; }
    ~OneSideDoorComp() override;

    // Picks the way through from the door's shape and "flipped", turns the
    // picture to match, and installs the body's pre-solve rule.
    void onCompEnter() override;
    void onCompExit() override;

    Direction getHideDirection() const { return _hideDirection; }
    void setHideDirection(Direction direction) { _hideDirection = direction; }

    // Whether a hero at `heroPosition` (her feet) with `heroSize` meets the
    // door as solid: she is wholly on the side she may not come back from.
    static bool isSolidFor(Direction hideDirection, const Vec2& doorPosition, const Size& doorSize,
                           const Vec2& heroPosition, const Size& heroSize);

protected:
    OneSideDoorComp() = default;

private:
    Direction _hideDirection = Direction::Down;
    bool _installed = false;
};

} // namespace pw
