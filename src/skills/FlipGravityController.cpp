/*
 * Turns a hero's gravity through her status component and counts the turn. skill() takes the
 * opposite of the current hero's present direction and goes through changeGravity, so both ways in
 * meet the same lock, the same type check and the same count.
 */
#include "skills/FlipGravityController.h"

#include "characters/Hero.h"
#include "characters/StatusComp.h"
#include "persistence/UserDataManager.h"
#include "skills/SkillSystem.h"
#include "world/Universe.h"

namespace pw {

bool FlipGravityController::changeGravity(Unit* hero, Direction target)
{
    if (!Hero::s_skillFlipGravity || !hero || !hero->isHero()) return false;
    CompBase* comp = hero->getStatus();
    if (!comp || !StatusComp::s_RTTI.isKindOf(comp->getRTTI())) return false;
    // A refused change leaves here, before the count.
    if (!static_cast<StatusComp*>(comp)->changeGravityDirection(target)) return false;
    UserDataManager::getInstance().addCurrentFlipGravityTimes(1);
    return true;
}

bool FlipGravityController::skill()
{
    SkillSystem* system = getOwner();
    auto* hero = dynamic_cast<Hero*>(system ? system->getCurrentHero() : nullptr);
    if (!hero || !hero->getCanControl() || !Universe::getInstance()->isEnable()) return false;
    const StatusComp* status = hero->getUnitStatus();
    if (!status) return false;
    return changeGravity(hero, getAntiDirection(status->getGravityDirection()));
}

} // namespace pw
