// A raft: a platform that slides back and forth along a straight track and
// carries the heroes standing on it. It runs from the start, or while the
// switch of its "switchID" is on. It moves by setting its unit's place every
// frame (its body is kinematic), never by velocities, so that it ends exactly
// where its track says.
#pragma once

#include <functional>

#include "data/GameData.h"
#include "engine/assets/SpriteFrame.h"
#include "engine/assets/Texture2D.h"
#include "engine/base/RefPtr.h"
#include "engine/base/Vec2.h"
#include "framework/Comp.h"
#include "framework/FSMContainer.h"
#include "world/Unit.h"

namespace pw {

struct GameMessage;
class Sprite;

enum class RaftState : int {
    Idle = 0,
    Moving = 1,
};

class RaftComp : public Comp<Unit>, public FSMContainer<RaftState> {
    PW_COMP_RTTI(Comp<Unit>)

public:
    using ChangedDirectionCallback = std::function<void(RaftComp*)>;

    // Keys of the unit's data a level save keeps.
    static constexpr const char* kRecoverLength = "recover_length";
    static constexpr const char* kRecoverSpeed = "recover_speed";
    static constexpr const char* kRecoverMoving = "recover_moving";
    // A carried unit stands within this share of the raft's width of its middle.
    static constexpr float kStandShare = 0.48f;

    static RaftComp* create(const GameDataPtr& data);
    // Reads the track from the record ("direction", "moveLength" in blocks,
    // "currLength" as a share of the track, "moveSpeed" in blocks a second,
    // "switchID", "isNormal", "pressedTexture") and starts Moving without a
    // switch, Idle with one.
    bool init(const GameDataPtr& data);
    ~RaftComp() override;

    // Turns blocks into points, takes the place the map gave as the track's
    // start (or the saved place on it), listens to its switch and the level
    // save, jumps onto the track and joins the world's raft registry.
    void onCompEnter() override;
    void onCompUpdate(float dt) override;
    void onCompExit() override;

    virtual int getSwitchID() const { return _switchID; }
    virtual SpriteFrame* getOffSpriteFrame() const { return _offSpriteFrame.get(); }
    virtual void setOffSpriteFrame(SpriteFrame* frame);
    virtual Texture2D* getPressedTexture() const { return _pressedTexture.get(); }
    virtual void setPressedTexture(Texture2D* texture);
    virtual const Vec2& getDirection() const { return _direction; }
    virtual void setDirection(const Vec2& direction) { _direction = direction; }
    virtual const Vec2& getOriginalPos() const { return _originalPos; }
    virtual void setOriginalPos(const Vec2& position) { _originalPos = position; }
    virtual float getMaxMoveLength() const { return _maxMoveLength; }
    virtual void setMaxMoveLength(float length) { _maxMoveLength = length; }
    virtual float getCurrMoveLength() const { return _currMoveLength; }
    virtual void setCurrMoveLength(float length) { _currMoveLength = length; }
    virtual float getCurrMoveSpeed() const { return _currMoveSpeed; }
    virtual void setCurrMoveSpeed(float speed) { _currMoveSpeed = speed; }
    virtual bool getIsNormalRaft() const { return _isNormalRaft; }
    virtual void setIsNormalRaft(bool normal) { _isNormalRaft = normal; }
    virtual const ChangedDirectionCallback& getOnChangedDirectionCallback() const { return _onChangedDirection; }
    virtual void setOnChangedDirectionCallback(ChangedDirectionCallback callback)
    {
        _onChangedDirection = std::move(callback);
    }

    virtual void onIdleEnter() {}
    virtual void onIdleUpdate(float /*dt*/) {}
    virtual void onIdleExit() {}
    virtual void onMovingEnter() {}
    virtual void onMovingUpdate(float dt);
    virtual void onMovingExit() {}

    RaftState getState() const;
    // The unit's place := the track's start + direction x the current length.
    void updateRaftPos();
    // Runs (the pressed picture for a normal raft) / halts (the off picture).
    void move();
    void stop();
    // The speed changes sign, then the change-of-direction callback runs.
    void reverseDirection();
    // Along the track's direction (false) or against it (true); no callback.
    void forceChangeDirection(bool backwards);
    // Standing on the raft: within 0.48 of its width of its middle, on its top
    // side (her underside for a hero whose gravity is turned up).
    bool isUnitStandOn(const Unit* unit) const;
    // A raft whose record is unusable (logged on entering) never moves.
    bool getIsInert() const { return _inert; }

protected:
    RaftComp() = default;

private:
    void registerStates();
    void translateTo(RaftState state);
    void onSwitchStateChanged(GameMessage* message);
    void writeRecoverData();
    // False (logged, with the raft's name and place) for a record that cannot
    // make a working raft: no positive speed, track or size, a track leaving
    // the map, a switch the level does not have.
    bool checkTrack();
    // Takes or gives back the flip lock: no world flip while a hero rides.
    void holdFlip(bool hold);
    Sprite* getModelSprite() const;

    int _switchID = -1;
    RefPtr<SpriteFrame> _offSpriteFrame;
    RefPtr<Texture2D> _pressedTexture;
    Vec2 _direction{0.0f, 1.0f};
    Vec2 _originalPos;
    float _maxMoveLength = 0.0f;
    float _currMoveLength = 0.5f;
    float _currMoveSpeed = 2.5f;
    bool _isNormalRaft = true;
    ChangedDirectionCallback _onChangedDirection;
    bool _inert = false;
    bool _holdsFlip = false;
    // Checked on the first update, when every unit of the level exists.
    bool _partnerChecked = false;
    bool _subscribed = false;
};

} // namespace pw
