// The world component that holds the surface nodes of blocks (their edge
// decorations). It has no behaviour of its own: it is the world's node child
// that the blocks' surfaces are drawn in.
#pragma once

#include "engine/core/Node.h"
#include "framework/Comp.h"
#include "world/GameEntity.h"

namespace pw {

class World;

class SurfaceLayer : public Node, public GameEntity, public Comp<World> {
    PW_COMP_RTTI(Comp<World>)
public:
    static SurfaceLayer* create();
    ~SurfaceLayer() override;

    void onCompAttach(World* owner) override;
    void onCompEnter() override;
    void onCompExit() override;

protected:
    SurfaceLayer() = default;
};

} // namespace pw
