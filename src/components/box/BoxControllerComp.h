// Keeps a box's mirror in the other world at the half-turned place, and has
// both rewrite their terrain when the box comes to rest or starts moving: at
// rest the box's cells are solid and the other world has a hole of its shape;
// while it moves both worlds show their terrain as it was.
#pragma once

#include "engine/base/Vec2.h"
#include "framework/Comp.h"
#include "world/Unit.h"

namespace pw {

struct GameMessage;

class BoxControllerComp : public Comp<Unit> {
    PW_COMP_RTTI(Comp<Unit>)
public:
    // `mirrorID`: the entity id of the mirror unit (not owned).
    static BoxControllerComp* create(int mirrorID);
    bool init(int mirrorID);
    ~BoxControllerComp() override;

    void onCompEnter() override;
    void onCompUpdate(float dt) override;
    // Gives back the terrain both took.
    void onCompExit() override;

    // Null once the mirror has gone.
    Unit* getTerrainBox() const;
    // (W - x, H - y - h): W, H the other world's size, (x, y) the box's place,
    // h its height. The two worlds are each other's half-turn.
    Vec2 getOtherBoxPos() const;
    // The mirror first, then the box itself.
    void blendTerrain(bool blend);

private:
    BoxControllerComp() = default;
    void placeMirror();
    void onPushableStateChanged(GameMessage* message);

    int _mirrorID = -1;
    bool _subscribed = false;
};

} // namespace pw
