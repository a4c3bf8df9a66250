// A crumbling domino block: a two-by-two stone that holds the hero for
// "dismissDelay" seconds, then crumbles; its direct neighbours follow
// "chainDelay" later (DominoChanged on the world), so a row falls away in a
// chain. A crumbled block comes back after "rebirthDuration" unless someone
// stands where it would be. While its world turns into view it is not solid.
#pragma once

#include <vector>

#include "data/GameData.h"
#include "engine/base/RefPtr.h"
#include "engine/base/Vec2.h"
#include "framework/Comp.h"
#include "world/BlockTag.h"
#include "world/Unit.h"

namespace pw {

class Action;
struct GameMessage;

// DominoChanged (posted on the domino's world): the block's cell and its new state.
struct DominoChangedData {
    Vec2 coord;
    int state = 0;
};

class DominoComp : public Comp<Unit> {
    PW_COMP_RTTI(Comp<Unit>)

public:
    enum State : int {
        Present = 0,
        ComingBack = 1,
        Gone = 2,
        Crumbling = 3,
    };
    // Put on every action the block runs on its picture, so they stop together.
    static constexpr int kActionTag = 123;
    static constexpr float kScaleDuration = 0.2f;
    static constexpr float kFlipSettleDelay = 0.05f;
    // Neighbours closer than this (cells, city-block) follow a crumble.
    static constexpr float kChainReach = 2.5f;
    // The entry of the spawner's record that a level save keeps the blocks in.
    static constexpr const char* kRecoverDominoes = "recover_dominoes";

    static DominoComp* create();
    bool init() { return true; }
    ~DominoComp() override;

    // Reads the delays, lays its block tags, listens to its world's dominoes
    // and to the flip, and takes back the state a save kept for its cell.
    void onCompEnter() override;
    void onCompUpdate(float dt) override;
    void onCompExit() override;

    State getState() const { return _state; }
    float getDismissDelay() const { return _dismissDelay; }
    float getDismissTimer() const { return _dismissTimer; }
    float getRebirthDuration() const { return _rebirthDuration; }
    float getRebirthTimer() const { return _rebirthTimer; }
    float getChainDelay() const { return _chainDelay; }
    float getOriginalScaleX() const { return _originalScaleX; }
    float getOriginalScaleY() const { return _originalScaleY; }

    // The block's lower-left cell.
    Vec2 getCoord() const { return _coord; }
    void emitDominoChangedEvent(State state);
    void fillBlockTag();
    void clearBlockTag();
    void runAction(Action* action);
    // Stops the picture's actions and the delayed crumble or return.
    void stopActions();
    void show();
    // `delay` seconds of the level's time from now (kept by a level save).
    void show(float delay);
    void dismiss();
    void dismiss(float delay);
    // Seconds until a delayed crumble, negative when none waits.
    float getPendingDismiss() const { return _pendingDismiss; }

    // The record a level save keeps of this block.
    VariantMap getSaveRecord() const;

protected:
    DominoComp() = default;

private:
    bool hasVisitor() const;
    void setSolid(bool solid);
    void onDominoChanged(GameMessage* message);
    void onFlipWorld(GameMessage* message);
    void restoreFrom(const GameDataPtr& data);

    State _state = Present;
    float _dismissDelay = 0.5f;
    float _dismissTimer = -1.0f;
    float _rebirthDuration = 2.0f;
    float _rebirthTimer = 0.0f;
    float _chainDelay = 0.1f;
    // The delayed crumble and return run on the level's clock, not as picture
    // actions, so that a save can keep a chain that is on its way.
    float _pendingDismiss = -1.0f;
    float _pendingShow = -1.0f;
    float _originalScaleX = 1.0f;
    float _originalScaleY = 1.0f;
    Vec2 _coord;
    std::vector<RefPtr<BlockTag>> _blockTags;
    World* _subscribedWorld = nullptr;
};

} // namespace pw
