// The floating platform's cycle. Its height is kept as an offset from where
// the map put it; Idle puts it back there exactly, so the bob never drifts.
// The platform moves through its unit's place (the body follows), and its
// riders are moved with it by the same amount.
#include "components/floating/FloatingComp.h"

#include <cmath>
#include <string>

#include "engine/actions/EaseActions.h"
#include "engine/actions/Repeat.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/TransformActions.h"
#include "engine/base/Log.h"
#include "framework/MessageId.h"
#include "world/BlockTag.h"
#include "world/DetectorComp.h"
#include "world/TerrainQueryComp.h"
#include "world/Trigger.h"
#include "world/Universe.h"
#include "world/WorldMessages.h"

namespace pw {

namespace {

// Drives a platform through Idle, Falling and Rising according to who stands on it. Each frame
// onCompUpdate() passes dt to the state machine, whose per-state update asks isFalling() to decide
// on a change of state. Falling and Rising move the unit through floatCharactersOnside(), which
// keeps _currnetMoveLength equal to its distance from _originalPositionY. In Idle a looping action
// moves the unit instead, and the offset stays 0 until onIdleExit() measures it. onCompEnter() has
// to come first: it records the base height, picks the starting state and subscribes to the save
// message.
constexpr int kPhaseBeforeSave = 0;
// Rising ends once the platform is this far above its height, then Idle puts it back.
constexpr float kRiseOvershoot = 1.0f;

} // namespace

FloatingComp* FloatingComp::create(const GameDataPtr& data)
{
    auto* comp = new FloatingComp();
    if (!comp->init(data)) {
        delete comp;
        return nullptr;
    }
    return comp;
}

bool FloatingComp::init(const GameDataPtr& data)
{
    if (data) {
        _risingSpeed = data->getFloat("risingSpeed", 100.0f);
        _fallingSpeed = data->getFloat("fallingSpeed", -100.0f);
    }
    registerStates();
    return true;
}

FloatingComp::~FloatingComp()
{
    // Covers a component destroyed without onCompExit(): the save handler captures this and must
    // not stay registered. After a normal exit the flag is already false and nothing is done
    // twice.
    if (_subscribed) Universe::getInstance()->unsubscribeAllMessages(this);
}

void FloatingComp::registerStates()
{
    // Wraps three member pointers as the callbacks of one state. Calls through a pointer to a
    // virtual method still dispatch dynamically, so a subclass's override of a state hook is the
    // one that runs.
    auto add = [this](FloatingState state, void (FloatingComp::*enter)(), void (FloatingComp::*step)(float),
                      void (FloatingComp::*exit)()) {
        _fsm->addState(
            static_cast<int>(state), [this, enter] { (this->*enter)(); },
            [this, step](float dt) { (this->*step)(dt); }, [this, exit] { (this->*exit)(); });
    };
    add(FloatingState::Idle, &FloatingComp::onIdleEnter, &FloatingComp::onIdleUpdate, &FloatingComp::onIdleExit);
    add(FloatingState::Rising, &FloatingComp::onRisingEnter, &FloatingComp::onRisingUpdate,
        &FloatingComp::onRisingExit);
    add(FloatingState::Falling, &FloatingComp::onFallingEnter, &FloatingComp::onFallingUpdate,
        &FloatingComp::onFallingExit);
}

FloatingState FloatingComp::getState() const
{
    return static_cast<FloatingState>(_fsm->getCurrentStateName());
}

void FloatingComp::onCompEnter()
{
    Unit* unit = getOwner();
    if (!unit) return;
    // Read before a saved offset is applied below, because every later position is computed as
    // this height plus the offset.
    _originalPositionY = unit->getPosition().y;
    _idleAction = RepeatForever::create(
        Sequence::create(EaseSineInOut::create(MoveBy::create(kBobDuration, Vec2{0.0f, kBobHeight})),
                         EaseSineInOut::create(MoveBy::create(kBobDuration, Vec2{0.0f, -kBobHeight}))));
    // Written as negated comparisons so that a NaN speed fails as well as a zero or a wrong sign.
    if (!(_risingSpeed > 0.0f) || !(_fallingSpeed < 0.0f)) {
        const Vec2 p = unit->getPosition();
        logWarning("floating platform at (" + std::to_string(static_cast<int>(p.x)) + ", " +
                   std::to_string(static_cast<int>(p.y)) +
                   "): it needs a \"risingSpeed\" above 0 and a \"fallingSpeed\" below 0; it only bobs");
        _inert = true;
    }
    // A saved platform carries on from where it was: down, or on its way up.
    FloatingState start = FloatingState::Idle;
    if (const GameDataPtr& data = unit->getData(); data && !_inert && data->hasKey(kRecoverState)) {
        const int saved = data->getInt(kRecoverState, 0);
        // Only Rising and Falling restore an offset. A saved Idle, or a number that is no state,
        // starts in Idle, which resets the offset to 0 anyway.
        if (saved == static_cast<int>(FloatingState::Rising) || saved == static_cast<int>(FloatingState::Falling)) {
            _currnetMoveLength = data->getFloat(kRecoverLength, 0.0f);
            unit->setPosition(Vec2{unit->getPosition().x, _originalPositionY + _currnetMoveLength});
            start = static_cast<FloatingState>(saved);
        }
    }
    // The state is only requested here; its enter callback is left to the state machine, so for
    // Idle the bob is not started by this method itself.
    _fsm->translateToStateNextUpdate(static_cast<int>(start));
    _subscribed = true;
    Universe::getInstance()->subscribeMessage(this, MessageId::SaveLoadPhase, [this](GameMessage* message) {
        const auto* stage = message ? message->getData<LoadStageData>() : nullptr;
        if (stage && stage->stage == kPhaseBeforeSave) writeRecoverData();
    });
    if (auto* trigger = dynamic_cast<Trigger*>(unit)) {
        trigger->setMechanismReporter(
            [this] { return MechanismReport{static_cast<int>(getState()), {{"offset", _currnetMoveLength}}}; });
    }
}

void FloatingComp::onCompExit()
{
    Unit* unit = getOwner();
    if (unit) unit->stopActionByTag(kIdleActionTag);
    // The reporter captures this, so it has to be taken off the trigger before the component goes.
    if (auto* trigger = dynamic_cast<Trigger*>(unit)) trigger->setMechanismReporter(nullptr);
    _idleAction.reset();
    if (_subscribed) Universe::getInstance()->unsubscribeAllMessages(this);
    _subscribed = false;
}

void FloatingComp::onCompUpdate(float dt)
{
    _stateTime += dt;
    _fsm->update(dt);
}

void FloatingComp::onIdleEnter()
{
    Unit* unit = getOwner();
    if (!unit) return;
    unit->setPosition(Vec2{unit->getPosition().x, _originalPositionY});
    _currnetMoveLength = 0.0f;
    if (_idleAction) {
        // _idleAction is kept as a template and each entry into Idle runs its own copy, so the bob
        // starts from the beginning at the base height. The tag is how onIdleExit() and
        // onCompExit() find the copy again.
        Action* bob = _idleAction->clone();
        bob->setTag(kIdleActionTag);
        unit->runAction(bob);
    }
}

void FloatingComp::onIdleUpdate(float /*dt*/)
{
    if (!_inert && isFalling()) translateToNoRepeat(FloatingState::Falling);
}

void FloatingComp::onIdleExit()
{
    Unit* unit = getOwner();
    if (!unit) return;
    // The bob must stop before Falling begins, or two movers would set the same position.
    unit->stopActionByTag(kIdleActionTag);
    // The bob's offset carries over, so the platform sinks from where it is.
    _currnetMoveLength = unit->getPosition().y - _originalPositionY;
}

void FloatingComp::onFallingUpdate(float dt)
{
    const float delta = dt * _fallingSpeed;
    // The fall speed is negative, so -delta is the distance about to be covered: at -100 and dt
    // 0.02 the step is -2 and ground is looked for within 2 points. A blocked step is skipped
    // whole, not shortened, and the state stays Falling for as long as somebody stands there.
    if (!isStopping(-delta)) floatCharactersOnside(delta);
    if (!isFalling()) translateToNoRepeat(FloatingState::Rising);
}

void FloatingComp::onRisingUpdate(float dt)
{
    // Checked before moving, so a rider who lands during the rise turns the platform round without
    // one more step up.
    if (isFalling()) {
        translateToNoRepeat(FloatingState::Falling);
        return;
    }
    // The limit is tested before the step, so the offset can pass it by up to one step. At speed
    // 100 and dt 0.02, an offset of -1 goes to 1, then 3, and the next update asks for Idle, which
    // sets it to 0.
    if (_currnetMoveLength <= kRiseOvershoot) {
        floatCharactersOnside(dt * _risingSpeed);
        return;
    }
    translateToNoRepeat(FloatingState::Idle);
}

bool FloatingComp::isCharacterOnside(const Unit* character) const
{
    const Unit* unit = getOwner();
    if (!unit || !character) return false;
    const Vec2 d = character->getPosition() - unit->getPosition();
    const Size& platform = unit->getCollideSize();
    const Size& size = character->getCollideSize();
    // Sideways, a platform 100 wide and a rider 40 wide overlap while their centres are less than
    // 70 apart. Vertically, a platform 20 high accepts feet from 10 below its centre to 30 above
    // it, both ends excluded.
    return std::fabs(d.x) < (platform.width + size.width) * 0.5f &&
           std::fabs(d.y - platform.height * 0.5f) < platform.height;
}

bool FloatingComp::isFalling() const
{
    const Unit* unit = getOwner();
    const DetectorComp* detector = unit ? unit->getComp<DetectorComp>() : nullptr;
    if (!detector) return false;
    for (GameEntity* entity : detector->getEntitiesInRegion()) {
        // The cast gives null for an entity that is not a Unit, and isCharacterOnside() answers
        // false for null.
        if (isCharacterOnside(dynamic_cast<Unit*>(entity))) return true;
    }
    return false;
}

bool FloatingComp::isStopping(float distance) const
{
    const Unit* unit = getOwner();
    const TerrainQueryComp* query = unit ? unit->getComp<TerrainQueryComp>() : nullptr;
    if (!query) return false;
    for (const BlockTag* tag : query->getSideBlockTags(Direction::None, 0.0f)) {
        if (tag && tag->getIsDangerous()) return false;
    }
    // The map's bottom holds it too: it never sinks out of the level.
    return query->isSideBoundary(Direction::Down, distance) || !query->getSideBlocks(Direction::Down, distance).empty();
}

void FloatingComp::floatCharactersOnside(float delta)
{
    Unit* unit = getOwner();
    if (!unit) return;
    _currnetMoveLength += delta;
    unit->setPosition(Vec2{unit->getPosition().x, _originalPositionY + _currnetMoveLength});
    const DetectorComp* detector = unit->getComp<DetectorComp>();
    if (!detector) return;
    for (GameEntity* entity : detector->getEntitiesInRegion()) {
        auto* rider = dynamic_cast<Unit*>(entity);
        // Riders are tested after the platform has moved, so the height tolerance must cover one
        // step: with a height of 20, a sink of 2 leaves the feet 2 above the top, still well
        // within it. A null rider fails the test and is never dereferenced.
        if (isCharacterOnside(rider)) rider->setPosition(rider->getPosition() + Vec2{0.0f, delta});
    }
}

void FloatingComp::writeRecoverData()
{
    Unit* unit = getOwner();
    // The conditional produces a temporary pointer, and binding it to a const reference keeps it
    // alive to the end of the method.
    const GameDataPtr& data = unit ? unit->getData() : nullptr;
    if (!data) return;
    data->putInt(kRecoverState, static_cast<int>(getState()));
    data->putFloat(kRecoverLength, _currnetMoveLength);
}

} // namespace pw
