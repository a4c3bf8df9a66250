// The little girl the player steers: a character with the level's opening and
// closing scenes, the death flow that restarts the level, and the switches that
// say which skills the current level allows.
#pragma once

#include <string>

#include "characters/Character.h"

namespace pw {

class HeroController;
class ShareController;

// ItemEvent types the hero itself answers (the skill items 1-4 belong to the
// hero controller).
enum class HeroItemType : int {
    Ending = 5,
    Beginning = 6,
    Pieces = 7,
};

class Hero : public Character {
public:
    // Also runs initHeroState().
    static Hero* create();
    ~Hero() override;

    virtual bool getIsEnding() const { return _isEnding; }
    // While ending or dizzy the hero's whole update stops.
    virtual void setIsEnding(bool ending) { _isEnding = ending; }
    virtual bool getIsDizzy() const { return _isDizzy; }
    virtual void setIsDizzy(bool dizzy) { _isDizzy = dizzy; }
    virtual HeroController* getHeroController() const { return _heroController; }
    // To Ending once per level (s_isEnd).
    virtual void ending();
    // The universe's "dead" effect on the hero, then the level restarts.
    virtual void showDeadEffect();
    virtual void showCanNotFlip() {}
    // The "save game" label rising from the hero's head.
    virtual void showSaveLabel();
    // The skill switches for the current section and a fresh s_isEnd. (The
    // scene node already owns the name init.)
    virtual void initHeroState();
    // The scripted opening (item event 6); a replay skips it.
    virtual void beginWithData(const GameDataPtr& data);

    virtual void onBeginningEnter();
    virtual void onBeginningUpdate(float dt);
    virtual void onBeginningExit();
    virtual void onWinEnter();
    virtual void onWinUpdate(float dt);
    virtual void onWinExit();
    virtual void onEndingEnter();
    virtual void onEndingUpdate(float dt);
    virtual void onEndingExit();

    void onEntityCreate() override;
    void onEntityUpdate(float dt) override;
    void onEntityDestroy() override;
    // Only once per level (s_isEnd).
    void suckTo(const Vec2& point) override;
    // Only once per level (s_isEnd); counts one death.
    void dead() override;
    using Character::loadWithData;
    bool loadWithData(const GameDataPtr& data) override;
    void onIdleExit() override;
    void onDeadEnter() override;

    // -1 refused (no flip skill, no control, the opening plays), 0 not here,
    // 1 allowed. The hidden twin always allows it: the shown one decides.
    int getFlipPermission() const;
    // The pair this hero belongs to, or null.
    ShareController* getShareController() const;

    // Unit hooks the universe asks.
    bool canFlip() const override { return getFlipPermission() == 1; }
    bool getLevelEnded() const override { return s_isEnd; }
    bool canBeControlled() const override { return getCanControl(); }
    float getHeroCollideHeight() const override { return getCollideSize().height; }
    void refreshSkinView() override { updateSkinView(); }
    void controlJump() override;
    void showSavedLabel() override { showSaveLabel(); }
    // "canFlip", "canFlipGravity", "canClone", "canBlur"; other names false /
    // ignored.
    bool getSkillFlag(const std::string& name) const override;
    void setSkillFlag(const std::string& name, bool value) override;

    // From the current chapter, level and section: each skill is introduced
    // (locked until its item) in the first section of its chapter.
    static void initSkillControl();

    // One set for the running level.
    static bool s_isEnd;
    static bool s_skillFlip;
    static bool s_skillFlipGravity;
    static bool s_skillCloned;
    static bool s_skillBlurTerrain;

protected:
    Hero();

private:
    void registerHeroStates();
    void onItemEvent(GameMessage* message);
    void onSequenceEvent(GameMessage* message);
    // Win and Ending: freeze, run `animation`, then complete the level.
    void runFinale(const std::string& animation);
    void stopParticles();

    bool _isEnding = false;
    bool _isDizzy = false;
    HeroController* _heroController = nullptr;
    // The opening relay's ids while it runs.
    int _resumeID = -1;
    int _endID = -1;
};

} // namespace pw
