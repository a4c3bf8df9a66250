// The movement of a character: walking and jumping by impulses on its body, in
// the frame of the character's own gravity.
#include "characters/MovementComp.h"

#include <box2d/box2d.h>

#include "characters/Character.h"
#include "characters/StatusComp.h"
#include "physics/RigidbodyComp.h"

namespace pw {

namespace {

// Horizontal speed closes this share of the gap to its target every frame:
// a short run-up rather than an instant full speed.
constexpr float kWalkApproach = 0.3f;

} // namespace

MovementComp* MovementComp::create()
{
    return create(nullptr);
}

MovementComp* MovementComp::create(const GameDataPtr& data)
{
    auto* movement = new MovementComp();
    movement->init(data);
    return movement;
}

bool MovementComp::init(const GameDataPtr& data)
{
    if (!data) return true;
    _moveSpeed = data->getFloat("moveSpeed", _moveSpeed);
    _jumpSpeed = data->getFloat("jumpSpeed", _jumpSpeed);
    _jumpHeight = data->getFloat("jumpHeight", _jumpHeight);
    return true;
}

void MovementComp::onCompUpdate(float /*dt*/)
{
    if (_direction == Direction::None) return;
    const StatusComp* status = getOwner() ? getOwner()->getUnitStatus() : nullptr;
    const Vec2 v = status ? status->getRelativeVelocity() : Vec2{};
    const float speed = _airborne ? _jumpSpeed : _moveSpeed;
    // Diagonals walk as their horizontal part; the vertical speed is gravity's.
    const float ox = getOffsetByDirection(_direction).x;
    applyImpurseWithVelocity(Vec2{ox * speed, v.y}, kWalkApproach);
}

void MovementComp::stop()
{
    _direction = Direction::None;
    const StatusComp* status = getOwner() ? getOwner()->getUnitStatus() : nullptr;
    const Vec2 v = status ? status->getRelativeVelocity() : Vec2{};
    applyImpurseWithVelocity(Vec2{0.0f, v.y}, 1.0f);
}

void MovementComp::jump()
{
    const StatusComp* status = getOwner() ? getOwner()->getUnitStatus() : nullptr;
    const Vec2 v = status ? status->getRelativeVelocity() : Vec2{};
    applyImpurseWithVelocity(Vec2{v.x, _jumpHeight}, 1.0f);
}

void MovementComp::forcedJump(const Vec2& velocity)
{
    applyImpurseWithVelocity(velocity, 1.0f);
    // A sideways throw takes the character's own jump as its rise and keeps
    // pushing that way until it lands and stops.
    if (velocity.x < -1.0f) {
        jump();
        _direction = Direction::Left;
    } else if (velocity.x > 1.0f) {
        jump();
        _direction = Direction::Right;
    }
}

void MovementComp::applyImpurseWithVelocity(const Vec2& target, float factor)
{
    Character* character = getOwner();
    RigidbodyComp* rigidbody = character ? character->getRigidbody() : nullptr;
    b2Body* body = rigidbody ? rigidbody->getBody() : nullptr;
    if (!body || body->GetType() != b2_dynamicBody) return;
    const StatusComp* status = character->getUnitStatus();
    const Vec2 velocity = rigidbody->getLinearVelocity();
    const Vec2 relative = status ? status->convertVec2ToRelative(velocity) : velocity;
    const Vec2 change = (target - relative) * factor;
    const Vec2 absolute = status ? status->convertVec2ToAbsolute(change) : change;
    // Mass is in kilograms already; only the speed needs metres.
    const b2Vec2 impulse = RigidbodyComp::convertToB2Vec2(absolute * body->GetMass());
    body->ApplyLinearImpulseToCenter(impulse, true);
}

} // namespace pw
