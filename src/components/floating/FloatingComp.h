// A floating platform: it bobs gently while nobody is on it, sinks carrying
// whoever stands on it, and rises back to its height once they leave. A state
// machine: Idle (bobbing), Falling, Rising. Where it is in that cycle is kept by
// the level save.
#pragma once

#include "data/GameData.h"
#include "engine/actions/Action.h"
#include "engine/base/RefPtr.h"
#include "framework/Comp.h"
#include "framework/FSMContainer.h"
#include "world/Unit.h"

namespace pw {

enum class FloatingState : int {
    Idle = 0,
    Rising = 1,
    Falling = 2,
};

class FloatingComp : public Comp<Unit>, public FSMContainer<FloatingState> {
    PW_COMP_RTTI(Comp<Unit>)

public:
    static constexpr const char* kRecoverLength = "recover_length";
    static constexpr const char* kRecoverState = "recover_state";
    // The bob: this far up and back, each way over this long.
    static constexpr float kBobHeight = 10.0f;
    static constexpr float kBobDuration = 2.0f;
    // The tag of the bob running on the unit's node.
    static constexpr int kIdleActionTag = 125;

    // "risingSpeed" (100) and "fallingSpeed" (-100), points a second.
    static FloatingComp* create(const GameDataPtr& data);
    bool init(const GameDataPtr& data);
    ~FloatingComp() override;

    void onCompEnter() override;
    void onCompUpdate(float dt) override;
    void onCompExit() override;

    Action* getIdleAction() const { return _idleAction.get(); }
    float getRisingSpeed() const { return _risingSpeed; }
    float getFallingSpeed() const { return _fallingSpeed; }
    float getOriginalPositionY() const { return _originalPositionY; }
    float getCurrnetMoveLength() const { return _currnetMoveLength; }
    FloatingState getState() const;
    bool getIsInert() const { return _inert; }

    virtual void onIdleEnter();
    virtual void onIdleUpdate(float dt);
    virtual void onIdleExit();
    virtual void onRisingEnter() {}
    virtual void onRisingUpdate(float dt);
    virtual void onRisingExit() {}
    virtual void onFallingEnter() {}
    virtual void onFallingUpdate(float dt);
    virtual void onFallingExit() {}

    // Her feet within one platform height of its top, and overlapping it sideways.
    bool isCharacterOnside(const Unit* character) const;
    // Someone inside the detector stands on it.
    bool isFalling() const;
    // Ground (or the map's bottom) within `distance` below stops the sinking;
    // spikes inside the platform's own box never do.
    bool isStopping(float distance) const;
    // Moves the platform by `delta` from where it is and its riders with it.
    void floatCharactersOnside(float delta);

protected:
    FloatingComp() = default;

private:
    void registerStates();
    void writeRecoverData();

    RefPtr<Action> _idleAction;
    float _risingSpeed = 100.0f;
    float _fallingSpeed = -100.0f;
    float _originalPositionY = 0.0f;
    float _currnetMoveLength = 0.0f;
    bool _inert = false;
    bool _subscribed = false;
};

} // namespace pw
