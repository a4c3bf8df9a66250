// Dust under units that walk and land: puffs played once from the dust
// animations and then gone. Walking units may let it puff by itself at an
// interval; characters and boxes call the two generators when they move or land.
#pragma once

#include "data/Direction.h"
#include "engine/base/Vec2.h"
#include "framework/Comp.h"
#include "world/Unit.h"

namespace pw {

class Animation;
class Node;

class DuskGenerator : public Comp<Unit> {
    PW_COMP_RTTI(Comp<Unit>)

public:
    static DuskGenerator* create();
    ~DuskGenerator() override;

    // Loads the move and fall dust lists into the shared animation cache and
    // takes "dust_move" and "dust_fall" from it. A missing list leaves that
    // kind of dust off.
    bool init();

    void onCompUpdate(float dt) override;

    // One puff at `position` under `parent`, mirrored for a left move.
    void generateMoveDusk(Node* parent, const Vec2& position, Direction direction);
    // Two puffs, halfSpan to either side of `position`, the left one mirrored.
    void generateFallDusk(Node* parent, const Vec2& position, float halfSpan);

    void setAutoMoveDuskEnable(bool enable) { _autoMoveDuskEnable = enable; }
    bool getAutoMoveDuskEnable() const { return _autoMoveDuskEnable; }
    void setAutoMoveDirection(Direction direction) { _autoMoveDirection = direction; }
    Direction getAutoMoveDirection() const { return _autoMoveDirection; }
    void setAutoMoveDuskInterval(float seconds) { _autoMoveDuskInterval = seconds; }
    float getAutoMoveDuskInterval() const { return _autoMoveDuskInterval; }
    float getDuskTimer() const { return _duskTimer; }

    // Retain the new animation, release the old one.
    void setDuskMoveAnimation(Animation* animation);
    Animation* getDuskMoveAnimation() const { return _duskMoveAnimation; }
    void setDuskFallAnimation(Animation* animation);
    Animation* getDuskFallAnimation() const { return _duskFallAnimation; }

protected:
    DuskGenerator() = default;

private:
    // A sprite on the animation's first frame that plays it once and leaves.
    void spawnPuff(Node* parent, Animation* animation, const Vec2& position, const Vec2& anchor, bool mirrored);

    float _autoMoveDuskInterval = 0.5f;
    float _duskTimer = 0.0f;
    Animation* _duskMoveAnimation = nullptr;
    Animation* _duskFallAnimation = nullptr;
    bool _autoMoveDuskEnable = false;
    Direction _autoMoveDirection = Direction::Right;
};

} // namespace pw
