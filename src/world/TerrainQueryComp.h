// Lets a unit ask the terrain about the strip of cells just beside one side of
// its collision box: is the map's border there, which blocks and which tags.
// Pushable boxes and floating platforms decide their moves with it.
#pragma once

#include <vector>

#include "data/Direction.h"
#include "engine/base/Vec2.h"
#include "framework/Comp.h"

namespace pw {

class BlockTag;
class GameBlock;
class GameTerrain;
class Unit;

class TerrainQueryComp : public Comp<Unit> {
    PW_COMP_RTTI(Comp<Unit>)
public:
    static TerrainQueryComp* create();
    ~TerrainQueryComp() override = default;

    // The probe point lies outside the map.
    bool isSideBoundary(Direction direction, float distance) const;
    // From the probe's cell along the side: a column upwards for Right and
    // Left, a row to the right for Up and Down, the whole box otherwise.
    std::vector<GameBlock*> getSideBlocks(Direction direction, float distance) const;
    std::vector<BlockTag*> getSideBlockTags(Direction direction, float distance) const;

    // `distance` points beyond the side, `distance` in from the box's lower
    // or left edge; the box's origin for a direction that is not a side.
    Vec2 getProbePoint(Direction direction, float distance) const;

protected:
    TerrainQueryComp() = default;

private:
    GameTerrain* getTerrain() const;
    // The strip's first and last cell; false without a terrain or unit.
    bool getStrip(Direction direction, float distance, Vec2& first, Vec2& last) const;
};

} // namespace pw
