// Decides which entities a detector cares about: characters of one kind (the
// current hero only, if asked) or triggers of one name. A filter of entity type
// none accepts everything.
#pragma once

#include <string>

#include "data/EntityType.h"
#include "engine/base/Ref.h"

namespace pw {

class DetectorComp;
class GameEntity;

class DetectorFilter : public Ref {
public:
    // Entity type Character of that kind; with `exactHero` only the current hero
    // of the detector's unit layer passes.
    static DetectorFilter* createCharacterFilter(CharacterType characterType, bool exactHero);
    // Entity type Trigger: that name, or a trigger without a name.
    static DetectorFilter* createTriggerFilter(const std::string& name);
    // Entity type None: accepts every entity.
    static DetectorFilter* create();
    ~DetectorFilter() override = default;

    virtual DetectorComp* getDetector() const { return _detector; }
    // Set by DetectorComp::addFilter.
    virtual void setDetector(DetectorComp* detector) { _detector = detector; }
    virtual EntityType getFilterEntityType() const { return _filterEntityType; }
    virtual void setFilterEntityType(EntityType type) { _filterEntityType = type; }
    virtual CharacterType getFilterCharacterType() const { return _filterCharacterType; }
    virtual void setFilterCharacterType(CharacterType type) { _filterCharacterType = type; }
    virtual bool getFilterExactHero() const { return _filterExactHero; }
    virtual void setFilterExactHero(bool exactHero) { _filterExactHero = exactHero; }
    virtual const std::string& getFilterTriggerName() const { return _filterTriggerName; }
    virtual void setFilterTriggerName(const std::string& name) { _filterTriggerName = name; }

    // False for a null entity.
    bool test(GameEntity* entity) const;

protected:
    DetectorFilter() = default;

private:
    DetectorComp* _detector = nullptr;
    EntityType _filterEntityType = EntityType::None;
    CharacterType _filterCharacterType = CharacterType::None;
    bool _filterExactHero = false;
    std::string _filterTriggerName;
};

} // namespace pw
