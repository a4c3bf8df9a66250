// Makes characters and heroes for the unit layers and pairs the hero's twins.
#include "characters/CharacterFactory.h"

#include "characters/Hero.h"
#include "characters/HeroController.h"
#include "characters/ShareComp.h"
#include "characters/ShareController.h"
#include "components/appearance/AppearanceComponents.h"
#include "components/box/BoxComponents.h"
#include "components/deformer/DeformerComponents.h"
#include "components/domino/DominoComponents.h"
#include "components/effects/EffectComponents.h"
#include "components/elastic/ElasticComponents.h"
#include "components/elevator/ElevatorComponents.h"
#include "components/floating/FloatingComponents.h"
#include "components/glass/GlassComponents.h"
#include "components/grower/GrowerComponents.h"
#include "components/stone/StoneComponents.h"
#include "components/switch/SwitchComponents.h"
#include "components/tips/TipsComponents.h"
#include "engine/base/Log.h"
#include "physics/RaftComponents.h"
#include "world/Trigger.h"
#include "world/World.h"

namespace pw {

namespace {

// Bound to the world, then loaded; null (logged) when the load fails.
template <typename T>
T* build(T* character, World* world, const GameDataPtr& data)
{
    if (!character) return nullptr;
    character->initWithContext(world);
    if (!character->loadWithData(data)) {
        logWarning("character factory: \"" + (data ? data->getString("name", "") : std::string()) +
                   "\" could not be loaded");
        return nullptr;
    }
    return character;
}

} // namespace

CharacterFactory& CharacterFactory::getInstance()
{
    static CharacterFactory factory;
    return factory;
}

void CharacterFactory::install()
{
    UnitLayer::setUnitFactory(&getInstance());
    // The triggers it builds take their behaviour components through the recipes' seams.
    registerBoxComponents();
    registerAppearanceComponents();
    registerEffectComponents();
    registerTipsComponents();
    registerStoneComponents();
    registerGrowerComponents();
    registerDeformerComponents();
    registerSwitchComponents();
    registerRaftComponents();
    registerElevatorComponents();
    registerFloatingComponents();
    registerGlassComponents();
    registerElasticComponents();
    registerDominoComponents();
}

Unit* CharacterFactory::createCharacter(World* world, const GameDataPtr& data)
{
    // A record that names the hero type still makes a plain character: only the
    // hero object of a map is a Hero.
    return build(Character::create(), world, data);
}

Unit* CharacterFactory::createHero(World* world, const GameDataPtr& data)
{
    return build(Hero::create(), world, data);
}

Unit* CharacterFactory::createTrigger(World* world, const GameDataPtr& data)
{
    return build(Trigger::create(), world, data);
}

void CharacterFactory::pairHeroes(Unit* first, Unit* second, const GameDataPtr& data)
{
    auto* one = dynamic_cast<Character*>(first);
    auto* two = dynamic_cast<Character*>(second);
    if (!one || !two) return;
    // The pair knows its twins by world, whichever map holds the hero object.
    Character* black = one->isBlack() ? one : two;
    Character* white = black == one ? two : one;
    ShareController* controller = ShareController::create(black, white);
    if (!controller) return;
    for (Character* twin : {black, white}) {
        if (ShareComp* share = ShareComp::create(controller)) twin->addComp(share);
    }
    controller->configHero(data ? data->getBool("isShowBlack", true) : true);
    // The map object's facing is the first hero's; the twin takes the mirrored
    // one whenever it is shown.
    const std::string facing = data ? data->getString("facing", "") : std::string();
    one->setFacing(facing == "left" ? Direction::Left : Direction::Right);
}

void CharacterFactory::stopHero(Unit* hero)
{
    auto* character = dynamic_cast<Hero*>(hero);
    if (HeroController* controller = character ? character->getHeroController() : nullptr) controller->stop();
}

void CharacterFactory::idleHero(Unit* hero)
{
    if (auto* character = dynamic_cast<Character*>(hero)) character->idle();
}

} // namespace pw
