// A unit that kills the hero when she touches it: spikes ("stab" triggers) and
// monsters whose record says "isDangerous". Other characters and units that
// touch it are left alone.
#pragma once

#include "framework/Comp.h"
#include "world/Unit.h"

namespace pw {

struct GameMessage;

class DangerousComp : public Comp<Unit> {
    PW_COMP_RTTI(Comp<Unit>)

public:
    static DangerousComp* create();
    bool init();
    ~DangerousComp() override;

    // Asks the unit's rigid body for collision messages and listens to them.
    void onCompEnter() override;
    void onCompExit() override;

    // The RigidbodyCollide handler; public so tests and relays can feed it. Only
    // a contact that begins counts: a lasting one sends no new Begin.
    void onRigidbodyCollide(GameMessage* message);

protected:
    DangerousComp() = default;

private:
    Unit* _subscribedUnit = nullptr;
};

} // namespace pw
