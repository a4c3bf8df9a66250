// The four edge fixtures of one block's rigid body, one per side of a box
// centred on the block. The block decides which sides are exposed and builds
// or removes those edges; all of them go when the component leaves.
#pragma once

#include <array>

#include "data/Direction.h"
#include "engine/base/Size.h"
#include "framework/Comp.h"
#include "world/GameEntity.h"

class b2Body;
class b2Fixture;

namespace pw {

class RigidbodyComp;

class BoxFrameComp : public Comp<GameEntity> {
    PW_COMP_RTTI(Comp<GameEntity>)

public:
    // Builds no edge: the owner calls buildEdgeFixture or updateFixtures.
    static BoxFrameComp* create(const Size& size);
    bool init(const Size& size);

    void onCompExit() override;

    virtual const Size& getBoxSize() const { return _boxSize; }
    // Only stored: rebuild the edges (updateFixtures) to apply it.
    virtual void setBoxSize(const Size& size) { _boxSize = size; }

    // The edge of side Right, Up, Left or Down, or null (not built, not a side,
    // or the rigid body it was built on has gone).
    b2Fixture* getEdgeFixture(Direction direction) const;
    // Replaces the edge of that side on the owner's rigid body (friction 0.01,
    // the rigid body's filter). Null and nothing done without a rigid body or
    // body, for a direction that is not a side, or when the side has no length.
    b2Fixture* buildEdgeFixture(Direction direction);
    void removeEdgeFixture(Direction direction);
    // Builds all four.
    void updateFixtures();

private:
    static constexpr int kSideCount = 4;

    RigidbodyComp* findRigidbody() const;
    // The index of a side, or -1.
    static int sideIndex(Direction direction);
    // Forgets the stored edges when they belong to a body that is gone.
    bool isEdgeAlive(int side) const;

    Size _boxSize;
    std::array<b2Fixture*, kSideCount> _edges{};
    // The body the edges were built on: edges of an earlier body are stale.
    std::array<b2Body*, kSideCount> _edgeBodies{};
};

} // namespace pw
