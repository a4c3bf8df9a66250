// The flip between the worlds, as the hero lives it: when the universe starts
// turning, the hero shrinks away in the world being left and her twin grows in
// the other, in two thirds of the turn.
#pragma once

#include "framework/Comp.h"
#include "skills/ISkillController.h"

namespace pw {

class SkillSystem;
struct GameMessage;

class FlipController : public Comp<SkillSystem>, public ISkillController {
    PW_COMP_RTTI(Comp<SkillSystem>)
public:
    static FlipController* create() { return new FlipController(); }

    void onCompEnter() override;
    void onCompExit() override;

    // Hands the current hero over to her twin, when her pair still shows the
    // world being left; a hero without a pair is not flipped.
    bool skill() override;
    float getFlipDuration() const { return _flipDuration; }

private:
    void onFlipWorld(GameMessage* message);

    float _flipDuration = 2.0f;
};

} // namespace pw
