#include "world/TerrainTagComp.h"


#include "world/GameTerrain.h"
#include "world/Unit.h"

namespace pw {

namespace {

// Probing a little inside the footprint keeps a unit resting exactly on a
// cell border from covering the cell below or to the left.
constexpr float kOriginInset = 10.0f;

} // namespace

TerrainTagComp* TerrainTagComp::create()
{
    return new TerrainTagComp();
}

TerrainTagComp::TerrainTagComp() : _modelTag(BlockTag::create()), _appliedTag(BlockTag::create()) {}

TerrainTagComp::~TerrainTagComp() = default;

GameTerrain* TerrainTagComp::getTerrain() const
{
    // Through the world, which forgets a terrain that has gone.
    const Unit* unit = getOwner();
    return unit ? unit->getTerrain() : nullptr;
}

void TerrainTagComp::onCompEnter()
{
    addBlockTags();
}

void TerrainTagComp::onCompUpdate(float /*dt*/)
{
    if (!getTerrain()) return;
    const Vec2 origin = getOriginInCoord();
    const Size size = getBoxSizeInCoord();
    if (!_isApplied || !(origin == _lastOrigin) || !(size == _lastSize)) refreshBlockTags();
}

void TerrainTagComp::onCompExit()
{
    clearBlockTags();
}

Size TerrainTagComp::getBoxSizeInCoord() const
{
    const Unit* unit = getOwner();
    return unit ? unit->getBoxSizeInCoord() : Size{};
}

Vec2 TerrainTagComp::getOriginInCoord() const
{
    const Unit* unit = getOwner();
    return unit ? unit->getModelCornerCoord(kOriginInset) : Vec2{};
}

void TerrainTagComp::addBlockTags()
{
    clearBlockTags();
    GameTerrain* terrain = getTerrain();
    if (!terrain) return;
    const Vec2 origin = getOriginInCoord();
    const Size size = getBoxSizeInCoord();
    Unit* unit = getOwner();
    for (int row = 0; row < static_cast<int>(size.height); ++row) {
        for (int column = 0; column < static_cast<int>(size.width); ++column) {
            BlockTag* tag = BlockTag::create(terrain, origin + Vec2{static_cast<float>(column), static_cast<float>(row)});
            tag->config(_modelTag.get());
            tag->setOwner(unit);
            // A cell outside the map takes no tag; it is kept all the same,
            // so the footprint stays whole for whoever reads it.
            terrain->addBlockTag(tag);
            _placedTags.emplace_back(tag);
        }
    }
    _appliedTag->config(_modelTag.get());
    _lastOrigin = origin;
    _lastSize = size;
    _isApplied = true;
}

void TerrainTagComp::clearBlockTags()
{
    if (GameTerrain* terrain = getTerrain()) {
        for (const RefPtr<BlockTag>& tag : _placedTags) terrain->removeBlockTag(tag.get());
    }
    _placedTags.clear();
    _isApplied = false;
}

void TerrainTagComp::refreshBlockTags()
{
    clearBlockTags();
    addBlockTags();
}

void TerrainTagComp::updateBlockTags()
{
    GameTerrain* terrain = getTerrain();
    Unit* unit = getOwner();
    for (const RefPtr<BlockTag>& tag : _placedTags) {
        tag->config(_modelTag.get());
        tag->setOwner(unit);
        // The neighbours' edges depend on the settings just copied.
        if (terrain) terrain->refreshBlockTag(tag.get());
    }
    _appliedTag->config(_modelTag.get());
}

} // namespace pw
