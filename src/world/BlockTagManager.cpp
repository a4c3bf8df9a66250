/*
 * Marks terrain cells on behalf of one unit and remembers the accepted marks, so that just those
 * can be withdrawn later. A new tag takes the template's settings, is offered to the terrain and
 * enters _placedTags only if the terrain takes it. Removal, by cell or of everything when the
 * component exits, tells the terrain before the held reference is dropped.
 */
#include "world/BlockTagManager.h"

#include <algorithm>

#include "world/GameTerrain.h"
#include "world/Unit.h"

namespace pw {

BlockTagManager* BlockTagManager::create()
{
    return new BlockTagManager();
}

BlockTagManager::BlockTagManager() : _templateTag(BlockTag::create()) {}

BlockTagManager::~BlockTagManager() = default;

GameTerrain* BlockTagManager::getTerrain() const
{
    // Through the world, which forgets a terrain that has gone.
    const Unit* unit = getOwner();
    return unit ? unit->getTerrain() : nullptr;
}

void BlockTagManager::onCompExit()
{
    clearBlockTags();
}

BlockTag* BlockTagManager::addBlockTag(const Vec2& coord)
{
    GameTerrain* terrain = getTerrain();
    if (!terrain) return nullptr;
    BlockTag* tag = BlockTag::create(terrain, coord);
    tag->config(_templateTag.get());
    if (!terrain->addBlockTag(tag)) return nullptr;
    _placedTags.emplace_back(tag);
    return tag;
}

void BlockTagManager::removeBlockTag(const Vec2& coord)
{
    GameTerrain* terrain = getTerrain();
    if (!terrain) return;
    const int index = terrain->convertCoordToIndex(coord);
    if (index < 0) return;
    // The predicate also withdraws the tag from the terrain: remove_if calls it once per element,
    // while the list still holds that tag.
    auto gone = std::remove_if(_placedTags.begin(), _placedTags.end(), [terrain, index](const RefPtr<BlockTag>& tag) {
        if (tag->getIndex() != index) return false;
        terrain->removeBlockTag(tag.get());
        return true;
    });
    _placedTags.erase(gone, _placedTags.end());
}

void BlockTagManager::clearBlockTags()
{
    if (GameTerrain* terrain = getTerrain()) {
        for (const RefPtr<BlockTag>& tag : _placedTags) terrain->removeBlockTag(tag.get());
    }
    _placedTags.clear();
}

} // namespace pw
