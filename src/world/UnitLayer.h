// The world component that owns a world's units: it creates them from map
// objects, updates them each frame, removes them safely (at once, or at the
// start of the next update), keeps the heroes in turn order and the save records
// of units used up during play.
#pragma once

#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/base/VariantValue.h"
#include "engine/core/Node.h"
#include "framework/Comp.h"
#include "world/EntityContainer.h"
#include "world/GameEntity.h"
#include "world/Unit.h"

namespace pw {

class World;
struct GameMessage;

// Builds the units of each kind. Characters, heroes and triggers have classes
// of their own; until one is installed for a kind, the default makes a plain
// Unit of that entity type from the record.
class UnitFactory {
public:
    virtual ~UnitFactory() = default;
    // The record already holds the catalogue's static data; the result is bound
    // to `world` (initWithContext) and loaded, or null when it failed.
    virtual Unit* createCharacter(World* world, const GameDataPtr& data);
    virtual Unit* createHero(World* world, const GameDataPtr& data);
    virtual Unit* createTrigger(World* world, const GameDataPtr& data);
    // Binds the two heroes of one map object; nothing by default.
    virtual void pairHeroes(Unit* first, Unit* second, const GameDataPtr& data);
    // Moves a hero's control aside when the turn order changes; nothing by default.
    virtual void stopHero(Unit* /*hero*/) {}
    virtual void idleHero(Unit* /*hero*/) {}
};

class UnitLayer : public Node, public GameEntity, public Comp<World>, public EntityContainer<Unit> {
    PW_COMP_RTTI(Comp<World>)
public:
    static UnitLayer* create();
    ~UnitLayer() override;

    // The factory every unit layer uses; null restores the default. Not owned.
    static void setUnitFactory(UnitFactory* factory);
    static UnitFactory* getUnitFactory();

    void onCompAttach(World* owner) override;
    void onCompEnter() override;
    void onCompUpdate(float dt) override;
    void onCompExit() override;

    Unit* createCharacter(const VariantMap& properties);
    Unit* createTrigger(const VariantMap& properties);
    Unit* createHero(const VariantMap& properties);
    // One hero here and its mirrored twin in the reverse world.
    void createHeroBoth(const VariantMap& properties, Unit** first = nullptr, Unit** second = nullptr);

    void addUnit(Unit* unit);
    void removeUnit(Unit* unit);
    void removeUnitDelay(Unit* unit);

    std::vector<Unit*> getAllUnits() const { return getAllEntities(); }
    Unit* getHero() const { return _heroes.empty() ? nullptr : _heroes.front(); }
    const std::vector<Unit*>& getHeroes() const { return _heroes; }
    void addHero(Unit* hero);
    void removeHero(Unit* hero);
    void changeHero();

    void saveUsedUnit(Unit* unit);
    std::vector<VariantValue> getUsedUnitsData() const { return _usedUnitsData; }

protected:
    UnitLayer();

private:
    void onMapLoadStatusChanged(GameMessage* message);
    // The unit's properties over its catalogue record, which every unit of its
    // kind shares instead of each holding a copy.
    GameDataPtr recordFor(const VariantMap& properties, const std::string& key, EntityType type);

    std::vector<VariantValue> _usedUnitsData;
    std::set<int> _unitsToRemove;
    std::vector<Unit*> _heroes;
    std::unordered_map<std::string, std::shared_ptr<const Json::Value>> _catalogueRecords;
};

} // namespace pw
