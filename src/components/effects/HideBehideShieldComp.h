// Spikes under a box: once every cell of their footprint is covered by a box's
// shield (the box's own cells in this world), the spikes are moved far outside
// the level, where they hurt nobody, and come back to their exact place when
// a cover goes.
#pragma once

#include "engine/base/Vec2.h"
#include "framework/Comp.h"
#include "world/Unit.h"

namespace pw {

class World;

class HideBehideShieldComp : public Comp<Unit> {
    PW_COMP_RTTI(Comp<Unit>)

public:
    enum Type { Spikes = 0 };
    // The affect type of the shield tags that cover spikes: a box's mirror.
    static constexpr int kCoverAffectType = 1;

    static HideBehideShieldComp* create(Type type = Spikes);
    bool init(Type type);
    ~HideBehideShieldComp() override;

    void onCompEnter() override;
    void onCompExit() override;

    // True when every cell of the footprint carries a covering shield tag.
    bool judge();
    void doHide();
    void doRecover();

    bool getShown() const { return _shown; }
    Type getType() const { return _type; }
    const Vec2& getSavedPosition() const { return _savedPosition; }
    const Vec2& getSavedOrigin() const { return _savedOrigin; }

protected:
    HideBehideShieldComp() = default;

private:
    bool _shown = true;
    Type _type = Spikes;
    Vec2 _savedPosition;
    Vec2 _savedOrigin;
    // By id: the world may be gone before this component leaves.
    int _subscribedWorldID = -1;
    World* getSubscribedWorld() const;
};

} // namespace pw
