// Turns a character's wished direction into horizontal speed, performs its jump
// push-off and its stops. It never sets a position: it only changes the body's
// velocity by impulses, so the physics keeps collisions and gravity.
#pragma once

#include "data/Direction.h"
#include "data/GameData.h"
#include "engine/base/Vec2.h"
#include "framework/Comp.h"

namespace pw {

class Character;

class MovementComp : public Comp<Character> {
    PW_COMP_RTTI(Comp<Character>)

public:
    static MovementComp* create();
    // "moveSpeed", "jumpSpeed", "jumpHeight" of the character's movement
    // record, each defaulting to the value already held. A null record keeps
    // the defaults.
    static MovementComp* create(const GameDataPtr& data);
    bool init(const GameDataPtr& data);

    // While a direction is held: horizontal speed 30 % of the way to its target.
    void onCompUpdate(float dt) override;

    virtual float getMoveSpeed() const { return _moveSpeed; }
    virtual float getJumpSpeed() const { return _jumpSpeed; }
    // The vertical take-off speed of a jump, in points per second.
    virtual float getJumpHeight() const { return _jumpHeight; }
    // Relative to the character's gravity.
    virtual Direction getDirection() const { return _direction; }

    void setMoveSpeed(float speed) { _moveSpeed = speed; }
    void setJumpSpeed(float speed) { _jumpSpeed = speed; }
    void setJumpHeight(float speed) { _jumpHeight = speed; }
    // Set by the character's states: true while jumping, false while walking.
    bool getAirborne() const { return _airborne; }
    void setAirborne(bool airborne) { _airborne = airborne; }

    void move(Direction direction) { _direction = direction; }
    bool isMoving() const { return _direction != Direction::None; }
    // Drops the direction and stops horizontal motion at once; falling goes on.
    void stop();
    // Vertical speed := jumpHeight away from the gravity; horizontal kept.
    void jump();
    // velocity relative to the gravity; a sideways one also jumps and keeps
    // pushing that way until the character stops.
    void forcedJump(const Vec2& velocity);
    // Moves the relative velocity `factor` of the way to `target` at once
    // (1 sets it). Nothing unless the body is dynamic.
    void applyImpurseWithVelocity(const Vec2& target, float factor);

private:
    float _moveSpeed = 150.0f;
    float _jumpSpeed = 150.0f;
    float _jumpHeight = 450.0f;
    Direction _direction = Direction::None;
    bool _airborne = false;
};

} // namespace pw
