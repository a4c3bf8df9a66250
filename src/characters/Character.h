// A unit that walks, jumps and dies under a state machine: monsters and the
// hero. It is built from components (renderer, rigid body, status, movement,
// monitor, dust) and itself decides which animation plays and which sound is heard.
#pragma once

#include <functional>
#include <string>

#include "data/Direction.h"
#include "data/EntityType.h"
#include "data/GameData.h"
#include "engine/base/VariantValue.h"
#include "engine/base/Vec2.h"
#include "framework/FSMContainer.h"
#include "world/Unit.h"

namespace pw {

class MovementComp;
class MonitorComp;
class StatusComp;
class DuskGenerator;
struct GameMessage;
class Character;

namespace ai {
template <typename T>
class GoalThink;
} // namespace ai

// The values are saved and posted as integers: keep the order. The hero adds
// the last three.
enum class CharacterState : int {
    Idle = 0,
    Move = 1,
    Jump = 2,
    ForcedJump = 3,
    Fall = 4,
    Push = 5,
    Attack = 6,
    Dead = 7,
    Win = 8,
    Beginning = 9,
    Ending = 10,
};

// CharacterStateChanged (message 15) on the character's own message center,
// posted by translateTo. -1 is "no state yet".
struct CharacterStateChangedData {
    int previous = -1;
    int current = -1;
};

class Character : public Unit, public FSMContainer<CharacterState> {
public:
    using Brain = ai::GoalThink<Character>;

    // Not yet bound to a world or loaded (initWithContext, then loadWithData).
    static Character* create();
    ~Character() override;

    // The record with "cancontrol", "facing", "isUpSideDown" and the saved
    // place(s) written in first; null without a record.
    VariantValue getSaveData() const override;

    virtual CharacterType getCharacterType() const { return _characterType; }
    virtual Direction getPushDirection() const { return _pushDirection; }
    virtual bool getCanControl() const { return _canControl; }
    void setCanControl(bool canControl) { _canControl = canControl; }
    virtual bool getUseSkin() const { return _useSkin; }
    virtual MonitorComp* getMonitor() const { return _monitor; }
    virtual MovementComp* getMovement() const { return _movement; }
    virtual DuskGenerator* getDuskGenerator() const { return _duskGenerator; }
    // The monster's brain, or null. Nothing thinks while none is set.
    virtual Brain* getBrain() const { return _brain; }
    // Holds one counted reference to the brain (released on destruction or
    // replacement) and attaches it to this character.
    void setBrain(Brain* brain);
    // The unit status typed (the Unit base keeps it as a plain component).
    StatusComp* getUnitStatus() const;

    // Moves into the goal in one second and wins.
    virtual void suckTo(const Vec2& point);
    // To Dead, no repeat.
    virtual void dead();
    // "look_upon"/"look_down" once, then "idle" for ever.
    virtual void animateBeforeIdle(const std::string& name);
    // Only with the player's skin: "idle" again at once so a changed skin shows.
    virtual void updateSkinView();
    // Builds the character from its record; true.
    bool loadWithData(const GameDataPtr& data) override;
    // The catalogue's character record `name` (as the static layer).
    virtual bool loadWithData(const std::string& name);
    // The same with the map object's properties as the dynamic layer.
    virtual bool loadWithData(const std::string& name, const VariantMap& properties);
    // Adds the skin suffix (and "_1" for the chapter-3 hero); the callback
    // runs once when that animation finishes. False when the renderer does not
    // know the name (a waiting callback then never runs).
    virtual bool runAnimationByName(const std::string& name, std::function<void()> callback = {});
    // The name the renderer is asked for: name + skin suffix (player's skin
    // only) + "_1" (the world's hero in chapter 3, except "die" and "win").
    std::string getAnimationName(const std::string& name) const;

    // State handlers; the machine is bound to these, so a subclass changes a
    // state by overriding them.
    virtual void onIdleEnter();
    virtual void onIdleUpdate(float dt);
    virtual void onIdleExit();
    virtual void onMoveEnter();
    virtual void onMoveUpdate(float dt);
    virtual void onMoveExit();
    virtual void onJumpEnter();
    virtual void onJumpUpdate(float dt);
    virtual void onJumpExit();
    virtual void onForcedJumpEnter();
    virtual void onForcedJumpUpdate(float dt);
    virtual void onForcedJumpExit();
    virtual void onFallEnter();
    virtual void onFallUpdate(float dt);
    virtual void onFallExit();
    virtual void onPushEnter();
    virtual void onPushUpdate(float dt);
    virtual void onPushExit();
    virtual void onAttackEnter();
    virtual void onAttackUpdate(float dt);
    virtual void onAttackExit();
    virtual void onDeadEnter();
    virtual void onDeadUpdate(float dt);
    virtual void onDeadExit();

    // Commands.
    void idle();
    // `direction` is relative to the character's gravity.
    void move(Direction direction);
    void stopMove();
    // Refused in Jump and in the air; counts one jump for the level otherwise.
    void jump();
    // `velocity` in world coordinates; a sideways push (|relative x| > 1)
    // takes control away until landing.
    void forcedJump(const Vec2& velocity);
    void enterPush();
    void exitPush();
    void attack();
    // Resets stateTime, changes state at once (also to the same state) and
    // posts CharacterStateChanged.
    void translateTo(CharacterState state);
    // -1 before the first transition.
    int getCurrentState() const;

    // Queries.
    bool isOnGround() const;
    bool isOnSky() const;
    Direction getFacing() const;
    void setFacing(Direction direction);
    Vec2 getBottomLeft() const;
    Vec2 getBottomRight() const;
    // The cells 20 points under each foot, in the character's gravity frame.
    Vec2 getStandCoordLB() const;
    Vec2 getStandCoordRB() const;
    // Terrain under a foot and nothing but dangerous tags between the feet.
    bool isStandOnBareGround() const;

    // Unit hooks.
    int getCharacterState() const override { return getCurrentState(); }
    bool isAirborne() const override;
    bool isHero() const override;

    void onEntityCreate() override;
    void onEntityUpdate(float dt) override;

    static const std::string& getIdleAnimationName();
    static const std::string& getMoveAnimationName();

protected:
    Character();
    void setCharacterType(CharacterType type) { _characterType = type; }
    // The renderer's loop count and tween (frames) before the animation runs.
    void runLooped(const std::string& name, int loop, int tween, std::function<void()> callback = {});
    // Drops the wait for an animation's end (state exits).
    void dropAnimationListener();
    // Freezes in place: the body follows the node and sleeps.
    void freezeBody();
    // "jump" or "fall": "_ground" on bare ground, "_object" inside the map.
    void playStepSound(const std::string& prefix);
    void makeLandingDust();

    // The eight states of every character, bound to the handlers above.
    void registerStates();

private:
    void updateDust();

    CharacterType _characterType = CharacterType::Monster;
    Direction _pushDirection = Direction::None;
    bool _canControl = false;
    bool _useSkin = false;
    // Set by jump() around its transition: only a push-off makes the jump sound.
    bool _pushOff = false;
    MovementComp* _movement = nullptr;
    MonitorComp* _monitor = nullptr;
    DuskGenerator* _duskGenerator = nullptr;
    Brain* _brain = nullptr;
};

} // namespace pw
