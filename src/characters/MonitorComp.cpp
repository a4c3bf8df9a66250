// The ground monitor: a three-state answer to where a character stands, kept
// from its body's speed along its own gravity and the terrain under its feet.
#include "characters/MonitorComp.h"

#include <cmath>

#include "characters/Character.h"
#include "characters/MovementComp.h"
#include "characters/StatusComp.h"
#include "framework/GameMessage.h"
#include "framework/MessageId.h"
#include "physics/MessageDataRigidbodyCollide.h"
#include "physics/RigidbodyComp.h"
#include "world/Boundary.h"
#include "world/GameBlock.h"
#include "world/GameTerrain.h"

namespace pw {

namespace {

// Below this speed along the gravity (points per second) the body is at rest.
constexpr float kRestSpeed = 0.01f;
// How far above and below a foot the terrain is probed.
constexpr float kFootProbe = 3.0f;
constexpr float kFrontFootProbe = 5.0f;

} // namespace

MonitorComp* MonitorComp::create()
{
    auto* monitor = new MonitorComp();
    monitor->init();
    return monitor;
}

bool MonitorComp::init()
{
    addMonitorState(MonitorState::Sky);
    addMonitorState(MonitorState::Ground);
    addMonitorState(MonitorState::Object);
    _fsm->translateToState(static_cast<int>(MonitorState::Ground));
    _monitorTime = 0.0f;
    return true;
}

void MonitorComp::addMonitorState(MonitorState state)
{
    // Every change of state restarts the monitor's clock, whatever a subclass
    // does in its own handlers.
    switch (state) {
    case MonitorState::Sky:
        _fsm->addState(
            static_cast<int>(state), [this] { _monitorTime = 0.0f; onSkyEnter(); },
            [this](float dt) { onSkyUpdate(dt); }, [this] { onSkyExit(); });
        break;
    case MonitorState::Ground:
        _fsm->addState(
            static_cast<int>(state), [this] { _monitorTime = 0.0f; onGroundEnter(); },
            [this](float dt) { onGroundUpdate(dt); }, [this] { onGroundExit(); });
        break;
    case MonitorState::Object:
        _fsm->addState(
            static_cast<int>(state), [this] { _monitorTime = 0.0f; onObjectEnter(); },
            [this](float dt) { onObjectUpdate(dt); }, [this] { onObjectExit(); });
        break;
    }
}

void MonitorComp::onCompEnter()
{
    Character* character = getOwner();
    if (!character) return;
    // A state change of the character (a jump, a landing) is answered in the
    // same frame, not a frame late.
    character->subscribeMessage(this, MessageId::CharacterStateChanged,
                                [this](GameMessage* /*message*/) { onCompUpdate(0.0f); });
    // Detection switched on before the monitor joined its character.
    if (_enableEnvironmentDetect) {
        _enableEnvironmentDetect = false;
        setEnableEnvironmentDetect(true);
    }
}

void MonitorComp::onCompUpdate(float dt)
{
    _monitorTime += dt;
    _fsm->update(dt);
}

void MonitorComp::onCompExit()
{
    if (Character* character = getOwner()) character->unsubscribeAllMessages(this);
    _subscribedCollide = false;
}

void MonitorComp::onGroundUpdate(float /*dt*/)
{
    if (!isVerticalStop()) {
        changeState(MonitorState::Sky, false);
        return;
    }
    if (_enableEnvironmentDetect) detectEnvironment();
}

void MonitorComp::onSkyUpdate(float /*dt*/)
{
    if (!isVerticalStop()) return;
    // Takes effect at the start of the next update: landing is recognised one
    // frame after the body came to rest.
    changeState(isStandOnGround() ? MonitorState::Ground : MonitorState::Object, true);
}

void MonitorComp::onObjectUpdate(float /*dt*/)
{
    if (!isVerticalStop()) {
        changeState(MonitorState::Sky, false);
    } else if (isStandOnGround()) {
        changeState(MonitorState::Ground, false);
    }
}

void MonitorComp::changeState(MonitorState state, bool nextUpdate)
{
    if (nextUpdate) {
        _fsm->translateToStateNextUpdate(static_cast<int>(state));
    } else {
        _fsm->translateToState(static_cast<int>(state));
    }
}

void MonitorComp::setEnableEnvironmentDetect(bool enable)
{
    if (enable == _enableEnvironmentDetect) return;
    _enableEnvironmentDetect = enable;
    Character* character = getOwner();
    if (!character) return;
    if (enable) {
        if (RigidbodyComp* rigidbody = character->getRigidbody()) rigidbody->enableCollideMessage();
        character->subscribeMessage(this, MessageId::RigidbodyCollide,
                                    [this](GameMessage* message) { onCollideMessage(message); });
        _subscribedCollide = true;
    } else if (_subscribedCollide) {
        character->unsubscribeMessage(this, MessageId::RigidbodyCollide);
        _subscribedCollide = false;
    }
}

MonitorState MonitorComp::getState() const
{
    const int state = _fsm->getCurrentStateName();
    if (state < 0 || state > static_cast<int>(MonitorState::Object)) return MonitorState::Ground;
    return static_cast<MonitorState>(state);
}

Vec2 MonitorComp::getVelocity() const
{
    const Character* character = getOwner();
    const RigidbodyComp* rigidbody = character ? character->getRigidbody() : nullptr;
    return rigidbody ? rigidbody->getLinearVelocity() : Vec2{};
}

bool MonitorComp::isVerticalStop() const
{
    const Character* character = getOwner();
    const StatusComp* status = character ? character->getUnitStatus() : nullptr;
    const Vec2 velocity = getVelocity();
    const Vec2 turned = status ? status->convertVec2ToAbsolute(velocity) : velocity;
    return std::fabs(turned.y) < kRestSpeed;
}

bool MonitorComp::isStandOnGround() const
{
    const Character* character = getOwner();
    const StatusComp* status = character ? character->getUnitStatus() : nullptr;
    const GameTerrain* terrain = character ? character->getTerrain() : nullptr;
    if (!status || !terrain) return false;
    const bool upsideDown = status->isUpsidedown();
    for (Direction foot : {Direction::Down, Direction::LeftDown, Direction::RightDown}) {
        if (terrain->isPosGround(status->getCornerPos(foot), kFootProbe, upsideDown)) return true;
    }
    return false;
}

void MonitorComp::detectEnvironment()
{
    Character* character = getOwner();
    const MovementComp* movement = character ? character->getMovement() : nullptr;
    const GameTerrain* terrain = character ? character->getTerrain() : nullptr;
    if (!movement || !terrain) return;
    if (character->getCurrentState() != static_cast<int>(CharacterState::Move)) return;
    const Vec2 foot =
        movement->getDirection() == Direction::Left ? character->getBottomLeft() : character->getBottomRight();
    if (!terrain->isPosGround(foot, kFrontFootProbe, false)) postEnvironmentChanged(0);
}

void MonitorComp::onCollideMessage(GameMessage* message)
{
    const auto* data = message ? message->getData<MessageDataRigidbodyCollide>() : nullptr;
    if (!data) return;
    onRigidbodyCollide(data->entityB, data->state == MessageDataRigidbodyCollide::State::Begin);
}

void MonitorComp::onRigidbodyCollide(GameEntity* other, bool begin)
{
    Character* character = getOwner();
    if (!character || !other) return;
    if (dynamic_cast<Boundary*>(other)) {
        // The map's edge turns a walker back on every report, begin or end.
        postEnvironmentChanged(1);
        return;
    }
    auto* block = dynamic_cast<GameBlock*>(other);
    if (!block || !begin) return;
    const MovementComp* movement = character->getMovement();
    if (!movement) return;
    const GameTerrain* terrain = block->getGameTerrain();
    const Vec2 centre = terrain ? terrain->convertCoordToPos(block->getCoord()) : block->getPosition();
    const Vec2 position = character->getPosition();
    // Only a block above the feet and ahead blocks the way; the ground under
    // the character touches it all the time.
    if (!(centre.y > position.y)) return;
    const float ox = getOffsetByDirection(movement->getDirection()).x;
    const float dx = centre.x - position.x;
    if ((ox > 0.0f && dx > 0.0f) || (ox < 0.0f && dx < 0.0f)) postEnvironmentChanged(1);
}

void MonitorComp::postEnvironmentChanged(int source)
{
    Character* character = getOwner();
    const MovementComp* movement = character ? character->getMovement() : nullptr;
    if (!movement) return;
    MessageDataEnvironmentChanged data{static_cast<int>(movement->getDirection()), source};
    character->postMessage(MessageId::EnvironmentChanged, &data);
}

} // namespace pw
