// A grower cell's two moves. Both wait on the grower's unit node, so a paused
// level pauses them, and each keeps the cell alive until its step has run.
#include "components/grower/GrowerUnit.h"

#include "components/grower/GrowerComp.h"
#include "engine/actions/ActionInterval.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/TransformActions.h"
#include "engine/base/RefPtr.h"
#include "world/GameBlock.h"
#include "world/GameTerrain.h"

namespace pw {

namespace {

constexpr float kAtOnce = 0.001f;
constexpr float kShrunkScale = 0.001f;
const char* const kBlockName = "block_deformer";

} // namespace

GrowerUnit* GrowerUnit::create()
{
    auto* unit = new GrowerUnit();
    unit->autorelease();
    return unit;
}

void GrowerUnit::onCreate(GrowerComp* grower, const Vec2& coord)
{
    _grower = grower;
    _coord = coord;
    _state = Empty;
}

void GrowerUnit::onDestroy()
{
    _grower = nullptr;
}

void GrowerUnit::appear(float delay)
{
    if (_state == AboutToGrow || _state == Grown || !_grower) return;
    _state = AboutToGrow;
    Unit* owner = _grower->getOwner();
    if (delay <= kAtOnce || !owner) {
        grow();
        return;
    }
    RefPtr<GrowerUnit> self(this);
    Action* wait = Sequence::create(DelayTime::create(delay), CallFunc::create([self] { self->grow(); }));
    wait->setTag(GrowerComp::kActionTag);
    owner->runAction(wait);
}

void GrowerUnit::grow()
{
    GameTerrain* terrain = _grower ? _grower->getGrowerTerrain() : nullptr;
    // A cell already filled (a box written into the terrain, the map) keeps its block.
    if (!terrain || terrain->hasTerrain(_coord)) return;
    GameBlock* block = terrain->createBlock(kBlockName, _coord, true);
    if (!block) return;
    block->setCanGroup(false);
    const Vec2 place = terrain->convertCoordToPos(_coord);
    const float duration = _grower->getGrowDuration();
    // The block is solid in its cell at once; only its picture rises.
    if (duration > kAtOnce) {
        block->setPosition(terrain->convertCoordToPos(_coord - Vec2{0.0f, 1.0f}));
        block->runAction(MoveTo::create(duration, place));
    }
    _state = Grown;
}

void GrowerUnit::disappear(float delay)
{
    if ((_state != AboutToGrow && _state != Grown) || !_grower) return;
    _state = Vanishing;
    Unit* owner = _grower->getOwner();
    if (!owner) return;
    RefPtr<GrowerUnit> self(this);
    Action* wait = Sequence::create(DelayTime::create(delay), CallFunc::create([self] { self->vanish(); }));
    wait->setTag(GrowerComp::kActionTag);
    owner->runAction(wait);
}

void GrowerUnit::vanish()
{
    GameTerrain* terrain = _grower ? _grower->getGrowerTerrain() : nullptr;
    GameBlock* block = terrain ? terrain->getBlockByCoord(_coord) : nullptr;
    if (!block) return;
    RefPtr<GameBlock> held(block);
    RefPtr<GrowerUnit> self(this);
    auto leave = [self, held] {
        GameTerrain* now = self->_grower ? self->_grower->getGrowerTerrain() : nullptr;
        // Only if it is still this cell's block in the same terrain.
        if (now && now->getBlockByCoord(self->_coord) == held.get()) now->removeBlock(held.get(), true);
        self->_state = Empty;
    };
    block->runAction(ScaleTo::create(_grower->getDismissDuration(), kShrunkScale));
    Unit* owner = _grower->getOwner();
    if (!owner) return;
    Action* wait = Sequence::create(DelayTime::create(_grower->getDismissDuration()), CallFunc::create(leave));
    wait->setTag(GrowerComp::kActionTag);
    owner->runAction(wait);
}

} // namespace pw
