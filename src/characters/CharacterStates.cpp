// The character's state handlers: what each state plays and which sound it
// makes on entering, when it leaves on its own, and the landing dust.
#include "audio/AudioManager.h"
#include "characters/Character.h"
#include "characters/MonitorComp.h"
#include "characters/MovementComp.h"
#include "characters/StatusComp.h"
#include "physics/RigidbodyComp.h"
#include "render/DuskGenerator.h"
#include "world/GameTerrain.h"

namespace pw {

namespace {

// Passed to runLooped as the loop count; the states that play their animation once pass 1 instead.
constexpr int kLoopForever = -1;
constexpr float kMoveDustInterval = 0.5f;
// Goes into the same generator setting as the walking value, so entering Push or Move replaces
// what the other had set.
constexpr float kPushDustInterval = 0.8f;

// Standing on an object counts as landed, just like the ground. Without a monitor the character
// counts as landed too, so Jump and ForcedJump end on their first update instead of lasting
// forever.
bool isLanded(const MonitorComp* monitor)
{
    if (!monitor) return true;
    const MonitorState state = monitor->getState();
    return state == MonitorState::Ground || state == MonitorState::Object;
}

bool isMoving(const MovementComp* movement)
{
    return movement && movement->isMoving();
}

} // namespace

// ---- Idle ----

void Character::onIdleEnter()
{
    stopMove();
    const StatusComp* status = getUnitStatus();
    const int ahead = status ? status->getHorizonAhead() : 0;
    // The look animation plays only when walking has just ended and the status reports something
    // ahead: a positive value picks "look_upon", a negative one "look_down". Zero, a missing
    // status or another previous state goes straight to the idle loop.
    if (getFSM()->getPreviousStateName() == static_cast<int>(CharacterState::Move) && ahead != 0) {
        animateBeforeIdle(ahead > 0 ? "look_upon" : "look_down");
        return;
    }
    runLooped("idle", kLoopForever, 5);
}

// Plays `name` once, then its end callback drops the listener and starts the endless idle. The
// state stays Idle throughout, so onIdleUpdate can still leave for Move before the callback comes.
void Character::animateBeforeIdle(const std::string& name)
{
    runLooped(name, 1, 3, [this] {
        dropAnimationListener();
        runLooped("idle", kLoopForever, 5);
    });
}

void Character::onIdleUpdate(float /*dt*/)
{
    if (isMoving(_movement)) translateTo(CharacterState::Move);
}

void Character::onIdleExit() {}

// ---- Move ----

void Character::onMoveEnter()
{
    // Takes back the flag that Jump and ForcedJump set on entering.
    if (_movement) _movement->setAirborne(false);
    runLooped("move", kLoopForever, 5);
    if (_duskGenerator) _duskGenerator->setAutoMoveDuskInterval(kMoveDustInterval);
}

void Character::onMoveUpdate(float /*dt*/)
{
    // The sky test comes before the movement test, so a character that stops just as she leaves
    // the ledge enters Jump and not Idle.
    if (isOnSky()) {
        // Off a ledge: Jump without push-off, so without the jump sound.
        translateToNoRepeat(CharacterState::Jump);
    } else if (!isMoving(_movement)) {
        translateTo(CharacterState::Idle);
    }
}

void Character::onMoveExit() {}

// ---- Jump ----

void Character::onJumpEnter()
{
    if (_movement) _movement->setAirborne(true);
    runLooped("jump", 1, 3);
    if (_pushOff) playStepSound("jump");
}

void Character::onJumpUpdate(float /*dt*/)
{
    // Landing is the only exit this update makes. The fall sound belongs here and not in
    // onJumpExit, so a jump cut short by another state makes none.
    if (!isLanded(_monitor)) return;
    translateTo(isMoving(_movement) ? CharacterState::Move : CharacterState::Idle);
    playStepSound("fall");
}

void Character::onJumpExit()
{
    makeLandingDust();
}

// ---- ForcedJump ----

void Character::onForcedJumpEnter()
{
    if (_movement) _movement->setAirborne(true);
    runLooped("jump", 1, 3);
}

void Character::onForcedJumpUpdate(float /*dt*/)
{
    // Unlike Jump, this lands in Idle even with movement left over, and entering Idle stops that
    // movement.
    if (isLanded(_monitor)) translateTo(CharacterState::Idle);
}

void Character::onForcedJumpExit()
{
    // Control comes back on every exit from this state, not just on landing.
    _canControl = true;
    makeLandingDust();
}

// ---- Fall, Attack: entered by nothing but attack() and subclasses ----

void Character::onFallEnter()
{
    runLooped("fall", 1, 3);
}

void Character::onFallUpdate(float /*dt*/) {}
void Character::onFallExit() {}
void Character::onAttackEnter() {}
void Character::onAttackUpdate(float /*dt*/) {}
void Character::onAttackExit() {}

// ---- Push ----

void Character::onPushEnter()
{
    // Remembered so that onPushUpdate can tell a turn from continued pushing.
    _pushDirection = _movement ? _movement->getDirection() : Direction::None;
    runLooped("push", 1, 3);
    if (_duskGenerator) _duskGenerator->setAutoMoveDuskInterval(kPushDustInterval);
}

void Character::onPushUpdate(float /*dt*/)
{
    // Stopping ends the push in Idle, turning round ends it in Move. The null check inside
    // isMoving also covers the _movement access in the second test.
    if (!isMoving(_movement)) {
        translateTo(CharacterState::Idle);
    } else if (_movement->getDirection() != _pushDirection) {
        translateTo(CharacterState::Move);
    }
}

void Character::onPushExit()
{
    _pushDirection = Direction::None;
}

// ---- Dead ----

void Character::onDeadEnter()
{
    // Movement, control and body are stopped before the animation starts. The update below is
    // empty, so this state never leaves on its own.
    stopMove();
    _canControl = false;
    freezeBody();
    runLooped("die", 1, -1);
    AudioManager::getInstance().playSE("die", false);
}

void Character::onDeadUpdate(float /*dt*/) {}

void Character::onDeadExit()
{
    dropAnimationListener();
}

// ---- shared pieces ----

void Character::freezeBody()
{
    RigidbodyComp* body = getRigidbody();
    if (!body) return;
    body->setSynchronizeType(RigidbodyComp::SynchronizeType::NodeLeading);
    // Asleep, the library zeroes its velocities and forces.
    if (b2Body* physics = body->getBody()) physics->SetAwake(false);
}

// Builds the sound name from `prefix` and the footing: "jump" gives "jump_ground" on bare ground
// and "jump_object" on anything else.
void Character::playStepSound(const std::string& prefix)
{
    if (isStandOnBareGround()) {
        AudioManager::getInstance().playSE(prefix + "_ground", false);
        return;
    }
    // On a box or a raft: only inside the map, not at its top or bottom edge.
    const GameTerrain* terrain = getTerrain();
    if (!terrain) return;
    const float block = terrain->getBlockSize().height;
    const float y = getPosition().y;
    // Half a block is cut off at both ends: with blocks 64 high and a map of 10 blocks, top is 640
    // - 32 = 608, so the object sound plays only for y between 32 and 608, both excluded.
    const float top = static_cast<float>(terrain->getMapHeight()) * block - block / 2.0f;
    if (y > block / 2.0f && y < top) AudioManager::getInstance().playSE(prefix + "_object", false);
}

void Character::makeLandingDust()
{
    // Both jump states call this on every exit, so the ground test here is what keeps dust away
    // when the jump ends in the air or on an object.
    if (!_duskGenerator || !isStandOnBareGround()) return;
    _duskGenerator->generateFallDusk(getParent(), getPosition(), getCollideSize().width / 2.0f);
}

} // namespace pw
