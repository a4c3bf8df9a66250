// A box the hero pushes along the ground one cell at a time, and that falls
// when nothing holds it up. A state machine: Idle, Contact (the hero leans on
// it and the push delay runs), Sliding (one cell), Falling (until it rests).
#pragma once

#include "data/Direction.h"
#include "engine/base/Vec2.h"
#include "framework/Comp.h"
#include "framework/FSMContainer.h"
#include "world/Unit.h"

namespace pw {

class Character;
struct GameMessage;

// The values are posted and compared as integers: keep them.
enum class PushableCompState : int {
    Idle = 0,
    Falling = 1,
    Contact = 2,
    Sliding = 3,
};

class PushableComp : public Comp<Unit>, public FSMContainer<PushableCompState> {
    PW_COMP_RTTI(Comp<Unit>)
public:
    static constexpr float kDefaultPushSpeed = 40.0f;
    static constexpr float kDefaultPushDelay = 0.25f;

    static PushableComp* create();
    bool init();
    ~PushableComp() override;

    // Registers the states and enters Idle, moves the unit to its saved place
    // ("recover_pos"), and listens to box overlaps and to the level save.
    void onCompEnter() override;
    // Only while the box's world is the current one.
    void onCompUpdate(float dt) override;
    void onCompExit() override;

    virtual bool getIsMoving() const { return _isMoving; }
    virtual float getCurrSpeed() const { return _currSpeed; }
    virtual float getPushSpeed() const { return _pushSpeed; }
    virtual float getPushDelay() const { return _pushDelay; }
    virtual float getCurrPushDelay() const { return _currPushDelay; }
    virtual float getPushDelayTimer() const { return _pushDelayTimer; }
    virtual const Vec2& getTargetPosition() const { return _targetPosition; }
    virtual Direction getPushDirection() const { return _pushDirection; }
    // The hero (or her clone) overlapping the box, or null.
    virtual Character* getPushCharacter() const;

    virtual void onIdleEnter();
    virtual void onIdleUpdate(float dt);
    virtual void onIdleExit() {}
    virtual void onFallingEnter();
    virtual void onFallingUpdate(float dt);
    virtual void onFallingExit();
    virtual void onContactEnter();
    virtual void onContactUpdate(float dt);
    virtual void onContactExit() {}
    virtual void onSlidingEnter();
    virtual void onSlidingUpdate(float dt);
    virtual void onSlidingExit();

    PushableCompState getState() const;
    bool getInContact() const { return _inContact; }

    void onCharacterEnter(Character* character);
    void onCharacterExit(Character* character);
    // Beside the box, touching its side within 10 points, not on top of it,
    // and not upside down.
    bool checkCharacterContact(Character* character) const;
    // Every update while someone overlaps: two updates in a row of walking
    // into a side engage the push.
    void checkPushCharacter();
    // The way ahead is free: no map edge, block or solid tag beside, nothing
    // resting on top, and the pusher standing on the box's own level.
    bool isPushable() const;
    // Sets the slide's target, the next cell along the slide direction, and
    // returns the distance to it.
    float getRestSlideLen();
    // Something holds the box up: the map's bottom or a block under it. Sets
    // the target to where the box rests on it.
    bool detectFallTarget();

    void onRigidbodyCollide(GameMessage* message);

protected:
    PushableComp() = default;

private:
    static constexpr float kContactTolerance = 10.0f;
    static constexpr float kFeetAboveBottomMax = 20.0f;
    static constexpr float kSideProbe = 3.0f;
    static constexpr float kSlideBoost = 3.5f;
    static constexpr float kLandingTolerance = 3.0f;
    static constexpr int kIdleFallCheckFrames = 10;

    void registerStates();
    void translateTo(PushableCompState state);
    void postState(int state);
    void onAABBCollide(GameMessage* message);
    void writeRecoverPosition();

    float _pushSpeed = kDefaultPushSpeed;
    float _pushDelay = kDefaultPushDelay;
    float _currPushDelay = kDefaultPushDelay;
    float _pushDelayTimer = 0.0f;
    Vec2 _targetPosition{-1.0f, -1.0f};
    Direction _pushDirection = Direction::None;
    // Kept by id: the pusher may leave the level while it overlaps.
    int _pushCharacterID = -1;
    Direction _slideDirection = Direction::None;
    Vec2 _slideVelocity;
    float _restSlideLen = 0.0f;
    bool _inContact = false;
    bool _fallTargetFound = false;
    Vec2 _fallVelocity;
    Vec2 _fallAcceleration{0.0f, -800.0f};
    int _idleFrames = 0;
    bool _isMoving = false;
    float _currSpeed = 0.0f;
    int _slideSound = -1;
    bool _subscribed = false;
    bool _collideSubscribed = false;
};

} // namespace pw
