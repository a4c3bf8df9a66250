// Which entities a detector reports: the filter's entity type first, then the
// kind of character or the name of the trigger.
#include "world/DetectorFilter.h"

#include "world/DetectorComp.h"
#include "world/GameEntity.h"
#include "world/Trigger.h"
#include "world/Unit.h"
#include "world/UnitLayer.h"

namespace pw {

namespace {

CharacterType characterTypeOf(const Unit* unit)
{
    // Heroes answer isHero for themselves; every other character is a monster.
    return unit->isHero() ? CharacterType::Hero : CharacterType::Monster;
}

std::string triggerNameOf(const GameEntity* entity)
{
    if (const auto* trigger = dynamic_cast<const Trigger*>(entity)) return trigger->getTriggerName();
    // A trigger made as a plain unit still has its record's name.
    const auto* unit = dynamic_cast<const Unit*>(entity);
    return unit && unit->getData() ? unit->getData()->getString("name", "") : std::string();
}

} // namespace

DetectorFilter* DetectorFilter::create()
{
    auto* filter = new DetectorFilter();
    filter->autorelease();
    return filter;
}

DetectorFilter* DetectorFilter::createCharacterFilter(CharacterType characterType, bool exactHero)
{
    DetectorFilter* filter = create();
    filter->setFilterEntityType(EntityType::Character);
    filter->setFilterCharacterType(characterType);
    filter->setFilterExactHero(exactHero);
    return filter;
}

DetectorFilter* DetectorFilter::createTriggerFilter(const std::string& name)
{
    DetectorFilter* filter = create();
    filter->setFilterEntityType(EntityType::Trigger);
    filter->setFilterTriggerName(name);
    return filter;
}

bool DetectorFilter::test(GameEntity* entity) const
{
    if (!entity) return false;
    if (_filterEntityType == EntityType::None) return true;
    if (entity->getEntityType() != _filterEntityType) return false;
    switch (_filterEntityType) {
    case EntityType::Character: {
        const auto* unit = dynamic_cast<const Unit*>(entity);
        if (!unit || characterTypeOf(unit) != _filterCharacterType) return false;
        if (!_filterExactHero) return true;
        // Only the hero the player steers now: a clone waiting its turn is not it.
        const Unit* owner = _detector ? _detector->getOwner() : nullptr;
        const UnitLayer* layer = owner ? owner->getUnitLayer() : nullptr;
        return layer && layer->getHero() == unit;
    }
    case EntityType::Trigger: {
        // A nameless trigger passes every trigger filter.
        const std::string name = triggerNameOf(entity);
        return name.empty() || name == _filterTriggerName;
    }
    default:
        return true;
    }
}

} // namespace pw
