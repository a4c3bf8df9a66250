/*
 * Holds the skill components and answers questions about the two worlds by asking the Universe on
 * every call. No world, hero or terrain is cached here, so a component sees the new current world
 * as soon as the universe reports it.
 */
#include "skills/SkillSystem.h"

#include "skills/FlipController.h"
#include "world/UnitLayer.h"
#include "world/Universe.h"
#include "world/World.h"

namespace pw {

SkillSystem* SkillSystem::create()
{
    auto* system = new SkillSystem();
    system->init();
    return system;
}

SkillSystem::~SkillSystem()
{
    // Both calls run while the bases are still intact; components go before the handlers.
    clearAllComps();
    clearAllHandlers();
}

bool SkillSystem::init()
{
    addComp(FlipController::create());
    return true;
}

World* SkillSystem::getCurrentWorld() const
{
    return Universe::getInstance()->getCurrentWorld();
}

World* SkillSystem::getReverseWorld() const
{
    return Universe::getInstance()->getReverseWorld();
}

UnitLayer* SkillSystem::getCurrentUnitLayer() const
{
    World* world = getCurrentWorld();
    // A missing world gives a null layer, so callers have one null check to make.
    return world ? world->getUnitLayer() : nullptr;
}

UnitLayer* SkillSystem::getReverseUnitLayer() const
{
    World* world = getReverseWorld();
    return world ? world->getUnitLayer() : nullptr;
}

Unit* SkillSystem::getCurrentHero() const
{
    return Universe::getInstance()->getCurrentHero();
}

Unit* SkillSystem::getReverseHero() const
{
    return Universe::getHeroOf(getReverseWorld());
}

GameTerrain* SkillSystem::getCurrentTerrain() const
{
    World* world = getCurrentWorld();
    return world ? world->getGameTerrain() : nullptr;
}

GameTerrain* SkillSystem::getReverseTerrain() const
{
    World* world = getReverseWorld();
    return world ? world->getGameTerrain() : nullptr;
}

} // namespace pw
