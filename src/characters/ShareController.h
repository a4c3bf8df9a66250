// The hero's pairing across the two worlds: which twin is shown, the hand-over
// when the player flips (the shown twin shrinks away, the other appears at the
// mirrored place facing the mirrored way), the hidden twin's pin, and gravity
// kept in step.
#pragma once

#include "engine/base/Ref.h"
#include "engine/base/Vec2.h"
#include "framework/CompContainer.h"

class b2Joint;

namespace pw {

class Character;
struct GameMessage;

class ShareController : public Ref, public CompContainer {
public:
    // Autoreleased; the twins' share components hold it.
    static ShareController* create(Character* black, Character* white);
    ~ShareController() override;

    virtual Character* getBlackEntity() const { return _blackEntity; }
    virtual Character* getWhiteEntity() const { return _whiteEntity; }
    virtual bool getEnableAutoFlip() const { return _enableAutoFlip; }
    virtual bool getIsShowBlack() const { return _isShowBlack; }
    virtual bool getEnableGravitySynchronize() const { return _enableGravitySynchronize; }

    // Shows the black twin, then the white one when `black` is false.
    void configHero(bool black);
    Character* getTheOther(const Character* character) const;
    Character* getCurrentCharacter() const;
    Character* getReverseCharacter() const;
    // (W - x, H - y) with (W, H) the size of the character's terrain.
    Vec2 convertPosToOtherWorld(const Character* character, const Vec2& position) const;
    Vec2 getCurrentPosition() const;
    Vec2 getReversePosition() const;
    Vec2 getBlackPosition() const;
    Vec2 getWhitePosition() const;

    // Nothing when `black` already is the shown one; else the hand-over at once.
    void show(bool black);
    // Swaps the shown twin, scaling over `duration` seconds.
    void flip(float duration);
    void showEntity(Character* character, float duration);
    void hideEntity(Character* character, float duration);
    // Pins the character to its terrain's anchor body (one joint at most).
    void createFixedJoint(Character* character);
    void removeFixedJoint(Character* character);
    bool getIsPinned() const { return _fixedJoint != nullptr; }
    // Called by a twin leaving (its share component's exit): its pointer and
    // the pin go; the controller stays for the other twin.
    void forgetEntity(Character* character);

    // Where the hidden twin waits, outside the map.
    static const Vec2& getHiddenPosition();

protected:
    ShareController() = default;
    bool initWithEntity(Character* black, Character* white);

private:
    void onGravityChanged(GameMessage* message);
    // The end of a shrink: out of the map, pinned, invisible.
    void finishHiding(int id);
    // The pin's joint lives in this physics world; nothing to destroy once the
    // world is gone.
    void destroyJoint();

    Character* _blackEntity = nullptr;
    Character* _whiteEntity = nullptr;
    bool _enableAutoFlip = false;
    bool _enableGravitySynchronize = false;
    bool _isShowBlack = false;
    b2Joint* _fixedJoint = nullptr;
    // The character the joint pins (its body is one end).
    Character* _pinned = nullptr;
};

} // namespace pw
