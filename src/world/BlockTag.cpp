/*
 * Creates the record of one terrain cell, copies its properties from another tag and answers which
 * of its sides are desert. The coordinate form of create converts to an index and passes it on to
 * the index form.
 */
#include "world/BlockTag.h"

#include "world/GameTerrain.h"

namespace pw {

BlockTag* BlockTag::create()
{
    auto* tag = new BlockTag();
    tag->autorelease();
    return tag;
}

BlockTag* BlockTag::create(GameTerrain* terrain, const Vec2& coord)
{
    // Without a terrain there is nothing to convert with, so the tag gets index -1.
    return create(terrain, terrain ? terrain->convertCoordToIndex(coord) : -1);
}

BlockTag* BlockTag::create(GameTerrain* terrain, int index)
{
    BlockTag* tag = create();
    tag->_gameTerrain = terrain;
    tag->_index = index;
    return tag;
}

// The terrain and the index are not copied: the tag takes over the other's properties but keeps
// its own place.
void BlockTag::config(const BlockTag* other)
{
    if (!other) return;
    _desertBit = other->_desertBit;
    _isCanFlip = other->_isCanFlip;
    _isSolid = other->_isSolid;
    _affectType = other->_affectType;
    _isShield = other->_isShield;
    _owner = other->_owner;
    _isBlockPushing = other->_isBlockPushing;
    _isDangerous = other->_isDangerous;
}

bool BlockTag::isEdgeDesert(Direction direction) const
{
    // Each side is tested with its own mask, so several sides can be desert at once; a direction
    // other than these four gives false.
    switch (direction) {
    case Direction::Right: return (_desertBit & kDesertRight) != 0;
    case Direction::Up: return (_desertBit & kDesertTop) != 0;
    case Direction::Left: return (_desertBit & kDesertLeft) != 0;
    case Direction::Down: return (_desertBit & kDesertBottom) != 0;
    default: return false;
    }
}

} // namespace pw
