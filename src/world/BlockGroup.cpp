/*
 * Holds a rectangle of cells as an origin and a box size, and turns it into a coloured quad once a
 * terrain is known. A new group has zero drawn size; onEnterTerrain stores the terrain and then
 * calls updateView, which takes colour, size and position from it. The coordinate tests work
 * without a terrain, the index test does not.
 */
#include "world/BlockGroup.h"

#include <algorithm>

#include "world/GameTerrain.h"
#include "world/World.h"

namespace pw {

BlockGroup* BlockGroup::create(const Vec2& originCoord, const Size& boxSize)
{
    auto* group = new BlockGroup();
    if (!group->initWithColor(Color4B{0, 0, 0, 255}, 0.0f, 0.0f)) {
        delete group;
        return nullptr;
    }
    group->_originCoord = originCoord;
    group->_boxSize = Size{std::max(boxSize.width, 1.0f), std::max(boxSize.height, 1.0f)};
    group->autorelease();
    return group;
}

Vec2 BlockGroup::getMaxCoord() const
{
    // The last cell is part of the box, hence the minus one: origin (2, 3) with a 4 x 2 box ends
    // at (5, 4).
    return Vec2{_originCoord.x + _boxSize.width - 1.0f, _originCoord.y + _boxSize.height - 1.0f};
}

bool BlockGroup::isCoordIn(const Vec2& coord) const
{
    const Vec2 high = getMaxCoord();
    return coord.x >= _originCoord.x && coord.x <= high.x && coord.y >= _originCoord.y && coord.y <= high.y;
}

bool BlockGroup::isIndexIn(int index) const
{
    if (!_gameTerrain || index < 0) return false;
    return isCoordIn(_gameTerrain->convertIndexToCoord(index));
}

void BlockGroup::updateView()
{
    if (!_gameTerrain) return;
    // The world's own colour: a black world's ground is black.
    const World* world = _gameTerrain->getWorld();
    const bool white = world && world->isWhite();
    setColor(white ? Color3B::WHITE : Color3B::BLACK);
    setCascadeOpacityEnabled(true);
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    const Size block = _gameTerrain->getBlockSize();
    changeWidthAndHeight(_boxSize.width * block.width, _boxSize.height * block.height);
    const Vec2 low = _gameTerrain->convertCoordToPos(getMinCoord());
    const Vec2 high = _gameTerrain->convertCoordToPos(getMaxCoord());
    // The anchor is the middle, so the group sits halfway between the positions of its two corner
    // cells. For a 1 x 1 box both are the same cell.
    setPosition((low + high) * 0.5f);
}

void BlockGroup::onEnterTerrain(GameTerrain* terrain)
{
    _gameTerrain = terrain;
    updateView();
}

void BlockGroup::onExitTerrain()
{
    removeFromParent();
    _gameTerrain = nullptr;
}

} // namespace pw
