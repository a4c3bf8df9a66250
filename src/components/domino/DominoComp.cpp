// The domino block's cycle: present -> crumbling -> gone -> coming back ->
// present. The crumble and the return are picture scalings that end in a
// change of the body (sensors while gone) and a DominoChanged on the world.
#include "components/domino/DominoComp.h"

#include <cmath>

#include "engine/actions/ActionInterval.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/TransformActions.h"
#include "framework/MessageId.h"
#include "physics/RigidbodyComp.h"
#include "world/DetectorComp.h"
#include "world/GameTerrain.h"
#include "world/Trigger.h"
#include "world/Universe.h"
#include "world/World.h"
#include "world/WorldMessages.h"

namespace pw {

namespace {

// Crumbled, the picture is all but gone (never exactly 0: scaling back must work).
constexpr float kGoneScaleX = 0.0001f;
// Both factors stay above zero yet far below what can be seen. restoreFrom() sets the same pair
// directly, so a restored gone block looks just like one that crumbled in play.
constexpr float kGoneScaleY = 0.00001f;
// The footprint starts this far inside the picture's lower-left corner.
constexpr float kCornerInset = 10.0f;
// Before the handlers of priority 0 (the world's own reaction to the flip).
constexpr int kFlipPriority = -1;

} // namespace

// The object comes back bare: delays, cell and subscriptions are filled in by onCompEnter(), once
// there is an owner to read them from.
DominoComp* DominoComp::create()
{
    return new DominoComp();
}

DominoComp::~DominoComp()
{
    // The handlers capture this, so none may stay registered once the object is gone, even if
    // onCompExit() did not run.
    Universe::getInstance()->unsubscribeAllMessages(this);
}

// The order matters. The full scale is read before restoreFrom() may shrink the picture, or show()
// would later grow it back to almost nothing. The cell must be known before the tags are laid and
// before a saved record is matched against it.
void DominoComp::onCompEnter()
{
    Unit* unit = getOwner();
    if (!unit) return;
    const GameDataPtr& data = unit->getData();
    if (data) {
        _dismissDelay = data->getFloat("dismissDelay", 0.5f);
        _rebirthDuration = data->getFloat("rebirthDuration", 2.0f);
        _chainDelay = data->getFloat("chainDelay", 0.1f);
    }
    if (Node* model = unit->getModel()) {
        _originalScaleX = model->getScaleX();
        _originalScaleY = model->getScaleY();
    }
    _coord = unit->getModelCornerCoord(kCornerInset);
    fillBlockTag();
    if (World* world = unit->getWorld()) {
        _subscribedWorld = world;
        world->subscribeMessage(this, MessageId::DominoChanged,
                                [this](GameMessage* message) { onDominoChanged(message); });
    }
    Universe::getInstance()->subscribeMessage(
        this, MessageId::FlipWorld, [this](GameMessage* message) { onFlipWorld(message); }, kFlipPriority);
    if (auto* trigger = dynamic_cast<Trigger*>(unit)) {
        // The reporter reads the members at the moment it is called, so it gives the current
        // timers. It captures this and is therefore taken off again in onCompExit().
        trigger->setMechanismReporter([this] {
            return MechanismReport{
                _state, {{"dismiss", _dismissTimer}, {"rebirth", _rebirthTimer}, {"chain", _pendingDismiss}}};
        });
    }
    if (data) restoreFrom(data);
}

void DominoComp::onCompExit()
{
    clearBlockTag();
    // The running sequence ends in a callback that uses this component, so it has to stop before
    // the component leaves.
    stopActions();
    // _subscribedWorld is a plain pointer, so it is used only while the owner still names that
    // same world.
    if (_subscribedWorld && getOwner() && getOwner()->getWorld() == _subscribedWorld) {
        _subscribedWorld->unsubscribeAllMessages(this);
    }
    _subscribedWorld = nullptr;
    Universe::getInstance()->unsubscribeAllMessages(this);
    if (auto* trigger = dynamic_cast<Trigger*>(getOwner())) trigger->setMechanismReporter(nullptr);
}

// Takes the first record whose x and y equal this block's cell; with no match the block stays
// Present. A missing coordinate reads as -1. Example with a rebirth duration of 2: a block saved
// as ComingBack starts as Gone with its timer at 2, and the next update pushes it past 2 and calls
// show().
void DominoComp::restoreFrom(const GameDataPtr& data)
{
    for (const GameDataPtr& saved : data->getDataArray(kRecoverDominoes)) {
        if (!saved || saved->getInt("x", -1) != static_cast<int>(_coord.x) ||
            saved->getInt("y", -1) != static_cast<int>(_coord.y)) {
            continue;
        }
        const int state = saved->getInt("state", Present);
        _dismissTimer = saved->getFloat("dismiss", -1.0f);
        if (state == Present) {
            // Both waits go on from where they were: a dismiss timer saved at 0.3 has 0.3 seconds
            // left, and a negative one means nothing was running.
            _pendingDismiss = saved->getFloat("chain", -1.0f);
            return;
        }
        if (state == Crumbling) {
            // It was falling away: it falls again, from the start.
            dismiss();
            return;
        }
        // Gone, or on its way back: gone, with the time it had waited, so a
        // block that was coming back comes back at once.
        _state = Gone;
        _rebirthTimer = state == ComingBack ? _rebirthDuration : saved->getFloat("rebirth", 0.0f);
        _dismissTimer = -1.0f;
        if (Node* model = getOwner()->getModel()) model->setScale(kGoneScaleX, kGoneScaleY);
        setSolid(false);
        return;
    }
}

// The cell serves as the key restoreFrom() looks for, so the names written here and read there
// must stay the same. Timers are stored raw, with negative values still meaning that nothing
// waits.
VariantMap DominoComp::getSaveRecord() const
{
    VariantMap record;
    record["x"] = VariantValue(static_cast<int>(_coord.x));
    record["y"] = VariantValue(static_cast<int>(_coord.y));
    record["state"] = VariantValue(static_cast<int>(_state));
    record["dismiss"] = VariantValue(_dismissTimer);
    record["rebirth"] = VariantValue(_rebirthTimer);
    record["chain"] = VariantValue(_pendingDismiss);
    return record;
}

// Goes to the owner's own world only. Callers set _state first, so if the message reaches this
// block too, onDominoChanged() finds it no longer Present and ignores it.
void DominoComp::emitDominoChangedEvent(State state)
{
    Unit* unit = getOwner();
    World* world = unit ? unit->getWorld() : nullptr;
    if (!world) return;
    DominoChangedData data{_coord, static_cast<int>(state)};
    world->postMessage(MessageId::DominoChanged, &data);
}

// Lays one tag on each covered cell, going right and up from the lower-left one: a two-by-two
// block at (4, 6) tags (4, 6), (4, 7), (5, 6) and (5, 7). Old tags are removed first, so a second
// call does not double them.
void DominoComp::fillBlockTag()
{
    clearBlockTag();
    Unit* unit = getOwner();
    GameTerrain* terrain = unit ? unit->getTerrain() : nullptr;
    if (!terrain) return;
    const Size size = unit->getBoxSizeInCoord();
    for (int i = 0; i < static_cast<int>(size.width); ++i) {
        for (int j = 0; j < static_cast<int>(size.height); ++j) {
            BlockTag* tag = BlockTag::create(terrain, _coord + Vec2{static_cast<float>(i), static_cast<float>(j)});
            _blockTags.emplace_back(tag);
            terrain->addBlockTag(tag);
        }
    }
}

void DominoComp::clearBlockTag()
{
    Unit* unit = getOwner();
    GameTerrain* terrain = unit ? unit->getTerrain() : nullptr;
    if (terrain) {
        // The terrain is asked to remove the very tags this block added, which is why they are
        // kept in _blockTags. Without a terrain only the references are dropped.
        for (const RefPtr<BlockTag>& tag : _blockTags) terrain->removeBlockTag(tag.get());
    }
    _blockTags.clear();
}

void DominoComp::runAction(Action* action)
{
    Unit* unit = getOwner();
    if (!unit || !action) return;
    action->setTag(kActionTag);
    // A unit without a picture is scaled itself. stopActions() must choose its target in the same
    // way, or it would miss the running action.
    Node* target = unit->getModel() ? unit->getModel() : unit;
    target->runAction(action);
}

void DominoComp::stopActions()
{
    // The waits are cleared before the owner is looked up, so they end even without one. As
    // dismiss() and show() both come through here, whichever starts last cancels a delayed call of
    // either kind.
    _pendingDismiss = -1.0f;
    _pendingShow = -1.0f;
    Unit* unit = getOwner();
    if (!unit) return;
    Node* target = unit->getModel() ? unit->getModel() : unit;
    target->stopAllActionsByTag(kActionTag);
}

// Without a DetectorComp the answer is false: such a block does not crumble under anyone and
// nothing holds back its return.
bool DominoComp::hasVisitor() const
{
    const Unit* unit = getOwner();
    const DetectorComp* detector = unit ? unit->getComp<DetectorComp>() : nullptr;
    return detector && !detector->getEntitiesInRegion().empty();
}

void DominoComp::setSolid(bool solid)
{
    Unit* unit = getOwner();
    if (RigidbodyComp* body = unit ? unit->getRigidbody() : nullptr) body->setSensorForAll(!solid);
}

void DominoComp::onCompUpdate(float dt)
{
    if (_pendingDismiss >= 0.0f) {
        _pendingDismiss -= dt;
        // A delay of 0 fires on the next update. The wait is set back to -1 before the call
        // because dismiss() may return early, without reaching stopActions().
        if (_pendingDismiss <= 0.0f) {
            _pendingDismiss = -1.0f;
            dismiss();
        }
    }
    if (_pendingShow >= 0.0f) {
        _pendingShow -= dt;
        if (_pendingShow <= 0.0f) {
            _pendingShow = -1.0f;
            show();
        }
    }
    switch (_state) {
    case Present: {
        // Only the step from zero or more to below zero counts as running out, since an idle timer
        // is negative too and keeps falling. With a delay of 0.5 and updates of 0.2 it goes 0.3,
        // 0.1, -0.1, and the third one crumbles the block.
        const float before = _dismissTimer;
        _dismissTimer -= dt;
        if (before >= 0.0f && _dismissTimer < 0.0f) {
            dismiss();
        } else if (_dismissTimer < 0.0f && hasVisitor()) {
            // From the first frame someone is on it; it runs out even if she leaves.
            _dismissTimer = _dismissDelay;
        }
        break;
    }
    case ComingBack:
        if (hasVisitor()) dismiss();
        break;
    case Gone:
        _rebirthTimer += dt;
        // The timer is reset only when show() gets through, so while a visitor blocks the return
        // it stays above the limit and each update tries again.
        if (_rebirthTimer > _rebirthDuration) show();
        break;
    case Crumbling:
        break;
    }
}

// Starts or restarts the wait, replacing an earlier one. A negative delay is raised to 0, because
// below zero means that none waits.
void DominoComp::dismiss(float delay)
{
    if (_state != Present && _state != ComingBack) return;
    _pendingDismiss = std::fmax(delay, 0.0f);
}

// The body stays as it was during the scaling and turns into a sensor only at its end. Neighbours
// hear of it then too, so with the default chain delay each link of a row takes about 0.2 + 0.1 =
// 0.3 seconds: the third block starts some 0.6 after the first.
void DominoComp::dismiss()
{
    if (_state != Present && _state != ComingBack) return;
    _state = Crumbling;
    _rebirthTimer = 0.0f;
    stopActions();
    runAction(Sequence::create(ScaleTo::create(kScaleDuration, kGoneScaleX, kGoneScaleY), CallFunc::create([this] {
                                   setSolid(false);
                                   _state = Gone;
                                   emitDominoChangedEvent(Gone);
                               })));
}

void DominoComp::show(float delay)
{
    if (_state != Gone && _state != Crumbling) return;
    _pendingShow = std::fmax(delay, 0.0f);
}

// May also turn a crumble around: stopActions() ends that sequence before it can report Gone. The
// body is made solid only once the picture has its full size.
void DominoComp::show()
{
    if (_state != Gone && _state != Crumbling) return;
    // Someone stands where it would be: it tries again next frame.
    if (hasVisitor()) return;
    _state = ComingBack;
    _rebirthTimer = 0.0f;
    _dismissTimer = -1.0f;
    stopActions();
    runAction(Sequence::create(ScaleTo::create(kScaleDuration, _originalScaleX, _originalScaleY),
                               CallFunc::create([this] {
                                   // Checked again because someone may have stepped in since the
                                   // last update; turning solid now would catch them inside. The
                                   // block then crumbles again without having reported Present.
                                   if (hasVisitor()) {
                                       dismiss();
                                       return;
                                   }
                                   setSolid(true);
                                   _state = Present;
                                   emitDominoChangedEvent(Present);
                               })));
}

void DominoComp::onDominoChanged(GameMessage* message)
{
    const auto* data = message ? message->getData<DominoChangedData>() : nullptr;
    if (!data) return;
    // Two-by-two blocks side by side, at (4, 6) and (6, 6), are 2 apart and follow. A diagonal one
    // at (6, 8) is 4 away, as is the next but one in the row, and neither does.
    const float distance = std::fabs(_coord.x - data->coord.x) + std::fabs(_coord.y - data->coord.y);
    if (distance < kChainReach && data->state == Gone && _state == Present) dismiss(_chainDelay);
}

void DominoComp::onFlipWorld(GameMessage* message)
{
    const auto* flip = message ? message->getData<FlipWorldData>() : nullptr;
    Unit* unit = getOwner();
    World* world = unit ? unit->getWorld() : nullptr;
    if (!flip || !world) return;
    if (flip->phase == 0 && !world->isCurrent()) {
        // Coming into view: nobody is caught on it while the worlds turn.
        setSolid(false);
    } else if (flip->phase == 1 && world->isCurrent()) {
        // Runs on the unit without kActionTag, so stopActions() leaves it alone. The state is read
        // when the delay ends, as the block may have crumbled meanwhile and must then stay
        // passable.
        unit->runAction(Sequence::create(DelayTime::create(kFlipSettleDelay), CallFunc::create([this] {
                                             if (_state != Present && _state != ComingBack) return;
                                             if (hasVisitor()) dismiss();
                                             else setSolid(true);
                                         })));
    }
}

} // namespace pw
