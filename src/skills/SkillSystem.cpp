/*
 * Holds the skills that act on both worlds and gives them one place to ask for the worlds, heroes,
 * layers and terrains. The controllers are added as components in init() and looked up again by
 * type on each use, so no pointer to them is kept here. The world getters ask the universe at each
 * call, which means that current and reverse follow a flip and should not be stored across one.
 */
#include "skills/SkillSystem.h"

#include "skills/BlurTerrainController.h"
#include "skills/ClonedController.h"
#include "skills/FlipController.h"
#include "skills/FlipGravityController.h"
#include "world/UnitLayer.h"
#include "world/Universe.h"
#include "world/World.h"

namespace pw {

SkillSystem* SkillSystem::create()
{
    auto* system = new SkillSystem();
    // The controllers exist before the caller receives the system.
    system->init();
    return system;
}

SkillSystem::~SkillSystem()
{
    clearAllComps();
    clearAllHandlers();
}

bool SkillSystem::init()
{
    addComp(BlurTerrainController::create());
    addComp(FlipGravityController::create());
    addComp(ClonedController::create());
    addComp(FlipController::create());
    return true;
}

BlurTerrainController* SkillSystem::getBlurTerrainController() const
{
    return getComp<BlurTerrainController>();
}

FlipGravityController* SkillSystem::getFlipGravityController() const
{
    return getComp<FlipGravityController>();
}

ClonedController* SkillSystem::getClonedController() const
{
    return getComp<ClonedController>();
}

FlipController* SkillSystem::getFlipController() const
{
    return getComp<FlipController>();
}

bool SkillSystem::useBlurTerrain()
{
    BlurTerrainController* blur = getBlurTerrainController();
    // A missing controller counts as a refusal, just as for the clone below.
    return blur && blur->skill();
}

bool SkillSystem::useClone()
{
    ClonedController* clone = getClonedController();
    return clone && clone->skill();
}

bool SkillSystem::isCloned() const
{
    const ClonedController* clone = getClonedController();
    return clone && clone->isCloned();
}

void SkillSystem::setCloned(bool cloned)
{
    if (ClonedController* clone = getClonedController()) clone->setCloned(cloned);
}

void SkillSystem::writeSaveData(VariantMap& universeData) const
{
    // Without a clone controller isCloned() is false, so this key is written in either case, while
    // the blur's key needs its controller.
    universeData["isCloned"] = VariantValue(isCloned());
    if (const BlurTerrainController* blur = getBlurTerrainController()) {
        universeData[BlurTerrainController::kSaveKey] = VariantValue(blur->getBlurData());
    }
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
    // Null when there is no such world. ClonedController::skill() tests the reverse layer for this
    // before it changes the heroes there.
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
