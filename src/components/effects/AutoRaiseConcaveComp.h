// Moves a unit between its world's unit layer and front layer at each flip:
// the shown world's unit is drawn in front, and drops back to the unit layer
// as soon as its world starts to leave.
#pragma once

#include "framework/Comp.h"
#include "world/Unit.h"

namespace pw {

struct GameMessage;

class AutoRaiseConcaveComp : public Comp<Unit> {
    PW_COMP_RTTI(Comp<Unit>)

public:
    static AutoRaiseConcaveComp* create();
    bool init() { return true; }
    ~AutoRaiseConcaveComp() override;

    void onCompEnter() override;
    // The first update places the unit: the unit layer exists by then.
    void onCompUpdate(float dt) override;
    void onCompExit() override;

    bool getFirstUpdate() const { return _firstUpdate; }

protected:
    AutoRaiseConcaveComp() = default;

private:
    void onFlipWorld(GameMessage* message);

    bool _firstUpdate = true;
    bool _subscribed = false;
};

} // namespace pw
