// Filling and carving terrain cells for a box and its mirror. Several mirrors
// may cover one cell; a carved block comes back only when none still carves
// it, through the shared waiting list.
#include "components/box/TerrainBoxComp.h"

#include <algorithm>

#include "world/BlockTag.h"
#include "world/GameBlock.h"
#include "world/GameTerrain.h"
#include "world/TerrainTagComp.h"

namespace pw {

namespace {

// A tag of this affect type on a cell is another box standing in it: a
// mirror leaves that cell's terrain alone.
constexpr int kAffectBoxStanding = 2;
// A tag of this type is a mirror holding the cell open.
constexpr int kAffectMirrorHole = 1;

} // namespace

// The function-local static gives all terrain boxes one list, built on first use. Its RefPtrs keep
// waiting blocks alive after the mirror that carved them has gone.
std::vector<TerrainBoxComp::WaitingBlock>& TerrainBoxComp::waitingBlocks()
{
    static std::vector<WaitingBlock> blocks;
    return blocks;
}

int& TerrainBoxComp::boxCount()
{
    static int count = 0;
    return count;
}

TerrainBoxComp* TerrainBoxComp::create(BlendType blendType)
{
    auto* comp = new TerrainBoxComp();
    if (!comp->init(blendType)) {
        delete comp;
        return nullptr;
    }
    return comp;
}

bool TerrainBoxComp::init(BlendType blendType)
{
    _blendType = blendType;
    return true;
}

// Covers a component deleted while still counted. After onCompExit the flag is false, so the same
// box is never counted down twice.
TerrainBoxComp::~TerrainBoxComp()
{
    if (_isCounted && --boxCount() <= 0) {
        boxCount() = 0;
        waitingBlocks().clear();
    }
}

void TerrainBoxComp::onCompEnter()
{
    if (!_isCounted) {
        _isCounted = true;
        ++boxCount();
    }
}

void TerrainBoxComp::onCompExit()
{
    // Must come before the count drops: unblending can add to the waiting list, and the last box
    // then empties it. In the other order those blocks would stay in the static list after the
    // last box left.
    if (_isBlended) unblendTerrain();
    if (_isCounted) {
        _isCounted = false;
        if (--boxCount() <= 0) {
            boxCount() = 0;
            waitingBlocks().clear();
        }
    }
}

GameTerrain* TerrainBoxComp::getTerrain() const
{
    const Unit* unit = getOwner();
    return unit ? unit->getTerrain() : nullptr;
}

GameTerrain* TerrainBoxComp::getBlendedTerrain() const
{
    return dynamic_cast<GameTerrain*>(GameEntity::getEntityByID(_blendedTerrainID));
}

Vec2 TerrainBoxComp::getOriginInCoord() const
{
    const Unit* unit = getOwner();
    return unit ? unit->getModelCornerCoord(kOriginInset) : Vec2{};
}

Size TerrainBoxComp::getBoxSizeInCoord() const
{
    const Unit* unit = getOwner();
    return unit ? unit->getBoxSizeInCoord() : Size{};
}

// Tags placed by this component's own unit don't count, so a mirror that is letting go doesn't
// block its own cells.
bool TerrainBoxComp::isCellHeldElsewhere(GameTerrain* terrain, const Vec2& coord) const
{
    if (terrain->hasTerrain(coord)) return true;
    const Unit* self = getOwner();
    for (BlockTag* tag : terrain->getBlockTagSpan(coord)) {
        if (tag && tag->getAffectType() == kAffectMirrorHole && tag->getOwner() != self) return true;
    }
    return false;
}

void TerrainBoxComp::blendTerrain()
{
    if (_isBlended) return;
    GameTerrain* terrain = getTerrain();
    if (!terrain) return;
    // Set even when no cell ends up changed, so the next blend needs an unblendTerrain first. The
    // id is kept because the unit's terrain may differ by the time of undoing.
    _isBlended = true;
    _blendedTerrainID = terrain->getEntityID();
    const Vec2 origin = getOriginInCoord();
    const Size size = getBoxSizeInCoord();
    const int rows = static_cast<int>(size.height);
    const int columns = static_cast<int>(size.width);
    // Walks up and right from the origin cell: origin (5, 3) with size 2 by 1 visits (5, 3) and
    // (6, 3). Without an owner the size is zero and nothing is visited.
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            const Vec2 coord{origin.x + static_cast<float>(column), origin.y + static_cast<float>(row)};
            if (!terrain->isInMap(coord)) continue;
            if (_blendType == BlendType::Carve) {
                GameBlock* block = terrain->getBlockByCoord(coord);
                // An empty cell is not remembered. If mirror A carved it before mirror B came,
                // only A holds the block, and B keeps the cell open through its tag alone.
                if (!block) continue;
                const auto tags = terrain->getBlockTagSpan(coord);
                const bool boxStanding = std::any_of(tags.begin(), tags.end(), [](const BlockTag* tag) {
                    return tag && tag->getAffectType() == kAffectBoxStanding;
                });
                if (boxStanding) continue;
                // Take the reference before removing the block, so it outlives its place in the
                // terrain and can be put back later.
                _blocks.emplace_back(block);
                terrain->removeBlock(block, false);
            } else if (!terrain->hasTerrain(coord)) {
                GameBlock* block = terrain->createBlock(coord, false);
                if (!block) continue;
                block->setBlockType(kFillBlockType);
                block->setCanGroup(false);
                block->setSpriteVisible(false);
                _blocks.emplace_back(block);
            }
        }
    }
}

void TerrainBoxComp::putBackWaitingBlocks(GameTerrain* terrain)
{
    std::vector<WaitingBlock>& waiting = waitingBlocks();
    const int terrainID = terrain->getEntityID();
    for (auto it = waiting.begin(); it != waiting.end();) {
        GameBlock* block = it->block.get();
        if (it->terrainID == terrainID && block && !isCellHeldElsewhere(terrain, block->getCoord())) {
            // Erasing the entry drops the list's reference; this copy keeps the raw pointer valid
            // until the terrain has the block again.
            RefPtr<GameBlock> keep = it->block;
            it = waiting.erase(it);
            terrain->addBlockAndRefresh(block);
        } else {
            ++it;
        }
    }
}

// Works from the stored blocks' own coordinates, not the box's current position, so it restores
// the right cells even if the box has moved since blending.
void TerrainBoxComp::unblendTerrain()
{
    if (Unit* unit = getOwner()) {
        if (TerrainTagComp* tags = unit->getComp<TerrainTagComp>()) tags->refreshBlockTags();
    }
    GameTerrain* terrain = getBlendedTerrain();
    if (terrain) {
        if (_blendType == BlendType::Carve) {
            // Retries blocks left by earlier mirrors, since this one may have been the last to
            // hold their cells. With A and B over one cell, A leaving first puts its block on the
            // list, and B leaving later returns it here.
            putBackWaitingBlocks(terrain);
            for (const RefPtr<GameBlock>& block : _blocks) {
                if (isCellHeldElsewhere(terrain, block->getCoord())) {
                    waitingBlocks().push_back(WaitingBlock{block, terrain->getEntityID()});
                } else {
                    terrain->addBlockAndRefresh(block.get());
                }
            }
        } else {
            for (const RefPtr<GameBlock>& block : _blocks) terrain->removeBlock(block.get(), false);
        }
    }
    // Runs even when the terrain has gone: the references are dropped, nothing is written, and the
    // component can blend again.
    _blocks.clear();
    _isBlended = false;
    _blendedTerrainID = -1;
}

} // namespace pw
