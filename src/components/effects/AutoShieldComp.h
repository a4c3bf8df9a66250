// Makes a switch world-bound while a box covers it: with a shield tag (a
// terrain box) over any of its cells the switch is shown only while its world
// is current; with none it goes back to being seen from both worlds.
#pragma once

#include "framework/Comp.h"
#include "world/Unit.h"

namespace pw {

class World;

class AutoShieldComp : public Comp<Unit> {
    PW_COMP_RTTI(Comp<Unit>)

public:
    static AutoShieldComp* create();
    bool init() { return true; }
    ~AutoShieldComp() override;

    // Nothing at all for a unit whose recipe made it world-bound already.
    void onCompEnter() override;
    void onCompExit() override;

    void checkShield();
    bool getWatching() const { return _subscribedWorldID >= 0; }

protected:
    AutoShieldComp() = default;

private:
    // By id: the world may be gone before this component leaves.
    int _subscribedWorldID = -1;
    World* getSubscribedWorld() const;
};

} // namespace pw
