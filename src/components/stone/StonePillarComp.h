// One pillar of a stone circle ("stonepillar", made by the circle): a column
// that drops into the circle's rectangle and rises out of it again, crushing a
// character that stands under it as it comes down. Its picture is drawn inside
// the circle's clipping node, so a raised pillar is hidden.
#pragma once

#include "engine/base/RefPtr.h"
#include "engine/base/Size.h"
#include "engine/base/Vec2.h"
#include "framework/Comp.h"
#include "world/Unit.h"

namespace pw {

class Sprite;
class StonehengeComp;

class StonePillarComp : public Comp<Unit> {
    PW_COMP_RTTI(Comp<Unit>)
public:
    // The values are compared as integers: keep them.
    enum State : int { Dropping = 0, Down = 1, Rising = 2, Up = 3 };
    static constexpr float kDefaultDropActionDuration = 0.5f;
    // A character closer to the pillar's middle than this share of its width
    // is under it; one beside it, touching its side, is not.
    static constexpr float kCrushShare = 0.475f;

    // Constructed and initialised: down.
    static StonePillarComp* create();
    bool init();
    ~StonePillarComp() override;

    // Replaces the unit's picture by the pillar's, sized to the record, and
    // the body by a box of that size standing on the unit's place.
    void onCompEnter() override;
    // Crushes while dropping or down.
    void onCompUpdate(float dt) override;
    void onCompExit() override;

    // Drops (only when rising or up); rises (only when dropping or down).
    void show();
    void dismiss();
    void onHengeEnter(StonehengeComp* henge);
    void onHengeExit();

    int getState() const { return _state; }
    StonehengeComp* getHenge() const { return _henge; }
    Sprite* getPillarSprite() const { return _pillarSprite.get(); }
    float getDropActionDuration() const { return _dropActionDuration; }
    const Size& getSize() const { return _size; }

protected:
    StonePillarComp() = default;

private:
    void move(State during, State after, float lift);
    void crush();

    int _state = Down;
    StonehengeComp* _henge = nullptr;
    RefPtr<Sprite> _pillarSprite;
    float _dropActionDuration = kDefaultDropActionDuration;
    Size _size;
    // The unit's place and the picture's place (in the circle) when down.
    Vec2 _downPosition;
    Vec2 _downSpritePosition;
};

} // namespace pw
