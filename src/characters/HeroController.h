// Turns the player's input into the hero's move, stopMove and jump, and keeps
// the level's skill switches up to date as skill items are picked up and as
// tutorial tips force one particular control.
#pragma once

#include <array>

#include "data/Direction.h"
#include "engine/base/RefPtr.h"
#include "framework/Comp.h"

namespace pw {

class Character;
class ControllerManager;
struct GameMessage;

// TipsStateChanged (message 23) on the universe: a tutorial tip of `tipsType`
// (1 jump, 2 flip, 3 clone, 4 blur, 5 left, 6 right) changed to `state` (0
// shown, 1 hidden, 2 removed, 3 forced).
struct TipsStateChangedData {
    int tipsType = 0;
    int state = 0;
};

class HeroController : public Comp<Character> {
    PW_COMP_RTTI(Comp<Character>)

public:
    // Attached by the hero itself when it loads. Null `manager`: the
    // application controller's input controller manager (none: no filter).
    static HeroController* create(ControllerManager* manager = nullptr);
    bool init(ControllerManager* manager);
    ~HeroController() override;

    // Subscribes to direction input, items and tips on the universe, and to the
    // controller manager's control events (ahead of the control layer).
    void onCompEnter() override;
    // Held left/right buttons become move/stopMove for the next frame.
    void onCompUpdate(float dt) override;
    void onCompExit() override;

    // The hero's world is current and the hero is its unit layer's hero.
    bool isCurrent() const;
    // The universe is enabled, the hero may be controlled and isCurrent().
    bool isEnable() const;
    // Held and isEnable(); false for None and diagonals.
    bool isDirectionControl(Direction direction) const;
    bool isPressed(Direction direction) const;

    void jump();
    // Stops the hero and forgets every held direction (the unit layer calls
    // it when it changes hero).
    void stop();

    // A tutorial tip of `type` is forced: only its key reaches the game.
    void inForceTips(int type);
    void outForceTips(int type);
    // The only key let through while a tip is forced; 13 (none) otherwise.
    int getForcedKey() const { return _forcedKey; }

    // Handlers, public so that the tests can drive them without buses.
    void onDirectionInput(GameMessage* message);
    void onItemEvent(GameMessage* message);
    void onTipsStateChanged(GameMessage* message);
    void onControlEvent(GameMessage* message);

private:
    std::array<bool, 4> _pressedDirections{};
    int _forcedKey = 13;
    RefPtr<ControllerManager> _controllerManager;
};

} // namespace pw
