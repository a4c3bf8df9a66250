// Reading a shape map and moving its blocks. The grids change at once (a
// block is solid in its cell from the moment it is made, and until the moment
// it leaves); only the pictures travel.
#include "components/deformer/DeformerState.h"

#include <cmath>

#include "components/ObjectDescription.h"
#include "engine/actions/ActionInterval.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/TransformActions.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/tmx/TMXMapInfo.h"
#include "world/BlockTagManager.h"
#include "world/GameBlock.h"
#include "world/GameTerrain.h"
#include "world/Unit.h"
#include "world/Universe.h"

namespace pw {

namespace {

// A delay or duration up to this is carried out within the call itself, without an action.
constexpr float kAtOnce = 0.001f;
// The flip stays locked this long after the blocks have arrived.
constexpr float kSettleTime = 0.1f;
const char* const kBlockName = "block_deformer";

} // namespace

// The state comes back autoreleased, so a caller that keeps it must take its own reference, as
// loadStates does with a RefPtr.
DeformerState* DeformerState::create(Unit* owner, const std::string& path)
{
    auto* state = new DeformerState();
    if (!state->init(owner, path)) {
        delete state;
        return nullptr;
    }
    state->autorelease();
    return state;
}

// Turns the map into a list of cell offsets from its middle tile. Only whether a tile is there
// matters, not which one: place makes the same kind of block for each. A false return may leave
// the list half filled, and create then deletes the state.
bool DeformerState::init(Unit* owner, const std::string& path)
{
    _owner = owner;
    const std::string who = "deformer " + describeObject(owner) + ": shape map '" + path + "'";
    RefPtr<TMXMapInfo> map(TMXMapInfo::create(path));
    if (!map) {
        logWarning(who + " cannot be read");
        return false;
    }
    const TMXLayerInfo* layer = map->getLayer("terrain");
    if (!layer) {
        logWarning(who + " has no \"terrain\" layer");
        return false;
    }
    const int width = static_cast<int>(map->getMapSize().width);
    const int height = static_cast<int>(map->getMapSize().height);
    // The shape is centred on the middle tile, so both sides must be odd.
    if (width < 1 || height < 1 || width > kMaxSide || height > kMaxSide || width % 2 == 0 || height % 2 == 0) {
        logWarning(who + " is " + std::to_string(width) + "x" + std::to_string(height) +
                   " tiles; a shape map has odd sides of at most " + std::to_string(kMaxSide));
        return false;
    }
    _size = map->getMapSize();
    for (int r = 0; r < height; ++r) {
        for (int c = 0; c < width; ++c) {
            // Rows are counted from the bottom; the file stores them from the top.
            const std::uint32_t gid = tmxGidOf(layer->getRawGIDAt(c, height - 1 - r));
            // Gid 0 is an empty cell in the TMX format, so it leaves a gap in the shape.
            if (gid == 0) continue;
            if (!map->getTilesetForGID(gid)) {
                logWarning(who + " has tile " + std::to_string(gid) + " of no tileset at column " + std::to_string(c) +
                           ", row " + std::to_string(r) + " from the bottom");
                return false;
            }
            // In a map 5 wide and 3 high, columns 0 to 4 become x -2 to 2 and rows 0 to 2 become y
            // -1 to 1, so the middle tile lands on the deformer's own cell.
            _cells.push_back(Vec2{static_cast<float>(c - width / 2), static_cast<float>(r - height / 2)});
        }
    }
    // The icon is optional, and a refused name is only logged; the shape still loads.
    auto icon = map->getProperties().find("icon");
    if (icon != map->getProperties().end()) {
        const std::string name = icon->second.asString();
        if (FileUtils::isPlainRelativeName(name)) _iconPath = name;
        else logWarning(who + ": the icon '" + name + "' is not a plain relative asset name");
    }
    return true;
}

// Worked out from the owner's position on each call, not stored, so the cells follow the owner
// wherever it stands.
Vec2 DeformerState::getOwnerCoord() const
{
    GameTerrain* terrain = _owner ? _owner->getTerrain() : nullptr;
    return terrain ? terrain->convertPosToCoord(_owner->getPosition()) : Vec2{};
}

Vec2 DeformerState::getAbsoluteCoord(const Vec2& offset) const
{
    return getOwnerCoord() + offset;
}

void DeformerState::show(float delay, float duration)
{
    if (!_owner) return;
    _isTransforming = true;
    // The flip is retained once however often show is called before the shape is finished, which
    // matches the single release in finishShowing.
    if (!_holdsFlip) {
        Universe::getInstance()->retainFlipRef(_owner);
        _holdsFlip = true;
    }
    if (delay <= kAtOnce) {
        place(duration);
        return;
    }
    // The captured reference keeps this state alive until the delayed call has run, even if the
    // deformer lets go of its shapes meanwhile.
    RefPtr<DeformerState> self(this);
    _owner->runAction(Sequence::create(DelayTime::create(delay), CallFunc::create([self, duration] {
                                           self->place(duration);
                                       })));
}

// Starts a new record of placed blocks, so an earlier placing must have been dismissed before this
// runs; dismiss works on its own copy of the list and isn't disturbed.
void DeformerState::place(float duration)
{
    GameTerrain* terrain = _owner ? _owner->getTerrain() : nullptr;
    _placedIndices.clear();
    _placedBlocks.clear();
    BlockTagManager* tags = _owner ? _owner->getComp<BlockTagManager>() : nullptr;
    // The tags belong to the unit and are shared by its shapes. Those of the previous shape stay
    // until this point, and are cleared before the loop adds the new ones.
    if (tags) tags->clearBlockTags();
    if (terrain) {
        const Vec2 centre = getOwnerCoord();
        const Vec2 start = terrain->convertCoordToPos(centre);
        for (const Vec2& offset : _cells) {
            const Vec2 cell = centre + offset;
            // A cell that holds a block already is not this shape's.
            if (!terrain->isInMap(cell) || terrain->hasTerrain(cell)) continue;
            GameBlock* block = terrain->createBlock(kBlockName, cell, true);
            if (!block) continue;
            block->setCanGroup(false);
            if (tags) tags->addBlockTag(cell);
            // Only blocks made here are recorded, so dismiss never takes away one that was in the
            // cell before.
            _placedIndices.push_back(terrain->convertCoordToIndex(cell));
            _placedBlocks.emplace_back(block);
            if (duration > kAtOnce) {
                block->setPosition(start);
                block->runAction(MoveTo::create(duration, terrain->convertCoordToPos(cell)));
            }
        }
    }
    // Nothing travels, so there is nothing to wait for, and the shape is finished before show
    // returns.
    if (duration <= kAtOnce) {
        finishShowing();
        return;
    }
    RefPtr<DeformerState> self(this);
    _owner->runAction(Sequence::create(DelayTime::create(duration + kSettleTime),
                                       CallFunc::create([self] { self->finishShowing(); })));
}

// Clearing the hold flag keeps a second call from releasing a flip reference that this state no
// longer has.
void DeformerState::finishShowing()
{
    _isTransforming = false;
    if (_holdsFlip && _owner) Universe::getInstance()->releaseFlipRef(_owner);
    _holdsFlip = false;
}

void DeformerState::dismiss(float duration)
{
    GameTerrain* terrain = _owner ? _owner->getTerrain() : nullptr;
    if (!terrain) return;
    const Vec2 centre = terrain->convertCoordToPos(getOwnerCoord());
    std::vector<RefPtr<GameBlock>> leaving;
    for (const RefPtr<GameBlock>& block : _placedBlocks) {
        // A block that is no longer the one in its cell has been removed or replaced since, and is
        // left alone.
        if (terrain->getBlockByCoord(block->getCoord()) != block.get()) continue;
        leaving.push_back(block);
        if (duration > kAtOnce) block->runAction(MoveTo::create(duration, centre));
    }
    // The terrain may be gone by the time the delayed removal runs, so it is looked up again by id
    // instead of being held by pointer. The blocks are kept alive by the references in the copied
    // list.
    const int terrainID = terrain->getEntityID();
    auto leave = [leaving, terrainID] {
        auto* now = dynamic_cast<GameTerrain*>(GameEntity::getEntityByID(terrainID));
        if (!now) return;
        for (const RefPtr<GameBlock>& block : leaving) {
            // Checked a second time because the cell may have changed hands while the picture was
            // travelling.
            if (now->getBlockByCoord(block->getCoord()) == block.get()) now->removeBlock(block.get(), true);
        }
    };
    if (duration <= kAtOnce) {
        leave();
        return;
    }
    // Until this runs the blocks stay solid in their cells, although their pictures are already
    // moving to the centre.
    _owner->runAction(Sequence::create(DelayTime::create(duration), CallFunc::create(leave)));
}

} // namespace pw
