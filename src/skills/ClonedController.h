// The clone: a level of chapter 3 holds a second hero, and the clone key
// passes control from one to the other in both worlds at once. When the hero
// who takes over stands in the other world, the worlds turn to her, and that
// turn is not counted as one of the player's flips.
#pragma once

#include "framework/Comp.h"
#include "skills/ISkillController.h"

namespace pw {

class SkillSystem;
class Unit;

class ClonedController : public Comp<SkillSystem>, public ISkillController {
    PW_COMP_RTTI(Comp<SkillSystem>)
public:
    static ClonedController* create() { return new ClonedController(); }

    // Refused while the skill is locked, the universe is not running, the
    // current hero may not be controlled or is neither idle nor walking, there
    // is no other hero, or the turn to her world is not possible now (a flip
    // lock is held): nothing then changes.
    bool skill() override;

    // True at the start of a level; inverted by every swap.
    bool getCloneFlag() const { return _cloneFlag; }
    // The heroes stand swapped (what a level save keeps).
    bool isCloned() const { return !_cloneFlag; }
    // A recovered level whose heroes were swapped back into that order.
    void setCloned(bool cloned) { _cloneFlag = !cloned; }

private:
    // Whether `hero` is the twin her pair shows (a hero without a pair is).
    static bool isShown(Unit* hero);

    bool _cloneFlag = true;
};

} // namespace pw
