// The gravity flip as a skill: the one place that turns a hero's own gravity
// for a gravity token (and for anything else that flips it), only while the
// level allows the skill, and that counts each real turn in the level's
// statistics. Her twin in the other world follows through their pair.
#pragma once

#include "data/Direction.h"
#include "framework/Comp.h"
#include "skills/ISkillController.h"

namespace pw {

class SkillSystem;
class Unit;

class FlipGravityController : public Comp<SkillSystem>, public ISkillController {
    PW_COMP_RTTI(Comp<SkillSystem>)
public:
    static FlipGravityController* create() { return new FlipGravityController(); }

    // Turns `hero`'s gravity to `target` (up, down, left or right). False, and
    // nothing counted, when the skill is locked, `hero` is not a hero or has
    // no status, or her gravity already points that way.
    static bool changeGravity(Unit* hero, Direction target);

    // The current hero's gravity turned over, while the universe runs and she
    // may be controlled.
    bool skill() override;
};

} // namespace pw
