/*
 * Turns one side of the owner's collision box into terrain cells. A probe point just beyond the
 * side gives the first cell, getStrip extends it to a last cell, and the block and tag queries
 * hand that pair to the terrain. Without a unit or a terrain the border test is false and the
 * lists are empty.
 */
#include "world/TerrainQueryComp.h"

#include <algorithm>
#include <cmath>

#include "world/BlockTag.h"
#include "world/GameBlock.h"
#include "world/GameTerrain.h"
#include "world/Unit.h"

namespace pw {

TerrainQueryComp* TerrainQueryComp::create()
{
    return new TerrainQueryComp();
}

GameTerrain* TerrainQueryComp::getTerrain() const
{
    const Unit* unit = getOwner();
    return unit ? unit->getTerrain() : nullptr;
}

Vec2 TerrainQueryComp::getProbePoint(Direction direction, float distance) const
{
    const Unit* unit = getOwner();
    if (!unit) return Vec2{};
    const Rect box = unit->getCollideBox();
    switch (direction) {
    // The same distance is used beyond the side and along it: for a box from (0, 0) to (80, 40)
    // and distance 5, Right probes (85, 5) and Down probes (5, -5).
    case Direction::Right: return Vec2{box.getMaxX() + distance, box.getMinY() + distance};
    case Direction::Up: return Vec2{box.getMinX() + distance, box.getMaxY() + distance};
    case Direction::Left: return Vec2{box.getMinX() - distance, box.getMinY() + distance};
    case Direction::Down: return Vec2{box.getMinX() + distance, box.getMinY() - distance};
    default: return box.origin;
    }
}

bool TerrainQueryComp::isSideBoundary(Direction direction, float distance) const
{
    const GameTerrain* terrain = getTerrain();
    return terrain && !terrain->isPosInMap(getProbePoint(direction, distance));
}

bool TerrainQueryComp::getStrip(Direction direction, float distance, Vec2& first, Vec2& last) const
{
    const Unit* unit = getOwner();
    const GameTerrain* terrain = getTerrain();
    if (!unit || !terrain) return false;
    const Size block = terrain->getBlockSize();
    if (block.width <= 0.0f || block.height <= 0.0f) return false;
    const Rect box = unit->getCollideBox();
    // Further cells past the first, across the box's width or height.
    const float across = std::max(std::ceil(box.size.width / block.width) - 1.0f, 0.0f);
    // A box 100 high over blocks 40 high gives ceil(2.5) - 1 = 2, so the strip has three cells
    // counting the first. The clamp keeps a box of no height at one cell instead of -1.
    const float along = std::max(std::ceil(box.size.height / block.height) - 1.0f, 0.0f);
    first = terrain->convertPosToCoord(getProbePoint(direction, distance));
    switch (direction) {
    case Direction::Right:
    case Direction::Left: last = first + Vec2{0.0f, along}; break;
    case Direction::Up:
    case Direction::Down: last = first + Vec2{across, 0.0f}; break;
    default: last = first + Vec2{across, along}; break;
    }
    return true;
}

std::vector<GameBlock*> TerrainQueryComp::getSideBlocks(Direction direction, float distance) const
{
    Vec2 first, last;
    if (!getStrip(direction, distance, first, last)) return {};
    return getTerrain()->getBlocksInArea(first, last);
}

std::vector<BlockTag*> TerrainQueryComp::getSideBlockTags(Direction direction, float distance) const
{
    Vec2 first, last;
    if (!getStrip(direction, distance, first, last)) return {};
    return getTerrain()->getBlockTagsInArea(first, last);
}

} // namespace pw
