// A puzzle object of a level: a unit whose name picks the recipe it is built
// from (picture, body, display with the worlds, block tags, behaviour
// components), plus the spawners that lay out dominoes, schedule blocks and the
// edges of an elastomer, and the mirrored copy some kinds keep in the other world.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "data/GameData.h"
#include "engine/base/VariantValue.h"
#include "world/Unit.h"

namespace pw {

class CompBase;
class ITerrainBlend;

// What a moving piece says of itself in a state dump: its state number and the
// figures a test compares (a raft's place on its track, a timer...).
struct MechanismReport {
    int state = 0;
    std::vector<std::pair<std::string, float>> values;
};

class Trigger : public Unit {
public:
    using MechanismReporter = std::function<MechanismReport()>;

    static Trigger* create();
    ~Trigger() override;

    // Stores the record, takes its "name" and runs that name's recipe (first
    // match in the fixed order; an unknown name gets the default recipe).
    bool loadWithData(const GameDataPtr& data) override;
    void onEntityUpdate(float dt) override;

    virtual const std::string& getTriggerName() const { return _triggerName; }

    // The recipe's name for a trigger name: the exact kinds, "switch" for any
    // other name containing switch, "default" for the rest.
    static std::string getRecipeName(const std::string& triggerName);

    // A copy of the record's map properties mirrored through the world's centre,
    // marked "isClone", made a trigger of the other world and unrecoverable.
    // Nothing for a record that is a clone already. Returns the clone or null.
    Unit* cloneOnReverseWorld(const GameDataPtr& data);
    Unit* cloneOnReverseWorld(const VariantMap& properties);

    // Set by the behaviour component of a moving piece while it is attached
    // (empty: the trigger has no state of its own to report).
    void setMechanismReporter(MechanismReporter reporter) { _mechanismReporter = std::move(reporter); }
    const MechanismReporter& getMechanismReporter() const { return _mechanismReporter; }

    // The named component through TriggerComponentSeams, attached; null and
    // nothing attached while it does not exist yet.
    CompBase* addSeamComponent(const std::string& name, const GameDataPtr& data, int arg = 0);
    // The component that writes this trigger into the terrain (a terrain box),
    // or null.
    ITerrainBlend* getTerrainBlend() const { return _terrainBlend; }

    // ---- the recipes ----
    bool loadTerrainBoxWithData(const GameDataPtr& data);
    bool loadTerrainBoxOtherWithData(const GameDataPtr& data);
    bool loadDeformerWithData(const GameDataPtr& data);
    bool loadStabWithData(const GameDataPtr& data);
    bool loadDestinationWithData(const GameDataPtr& data);
    bool loadRaftWithData(const GameDataPtr& data);
    bool loadGravitySwitchWithData(const GameDataPtr& data);
    bool loadSwitchWithData(const GameDataPtr& data);
    bool loadBlurTerrainWithData(const GameDataPtr& data);
    bool loadStoneWithData(const GameDataPtr& data);
    bool loadGlassWithData(const GameDataPtr& data);
    bool loadGrowerWithData(const GameDataPtr& data);
    bool loadDominoWithData(const GameDataPtr& data);
    bool loadDominoItemWithData(const GameDataPtr& data);
    bool loadStonehengeWithData(const GameDataPtr& data);
    bool loadStonepillarWithData(const GameDataPtr& data);
    bool loadOneSideDoorWithData(const GameDataPtr& data);
    bool loadElevatorWithData(const GameDataPtr& data);
    bool loadScheduleBlockWithData(const GameDataPtr& data);
    bool loadScheduleBlockItemWithData(const GameDataPtr& data);
    bool loadElastomerWithData(const GameDataPtr& data);
    bool loadElasticEdgeWithData(const GameDataPtr& data);
    bool loadFloatingBoxWithData(const GameDataPtr& data);
    bool loadTipsWithData(const GameDataPtr& data);
    bool loadItemWithData(const GameDataPtr& data);
    bool loadAuxWithData(const GameDataPtr& data);
    bool loadDefaultFromData(const GameDataPtr& data);

protected:
    Trigger();

private:
    // The spawners: one trigger per cell (step 1) or per two-by-two square
    // (step 2) of the record's rectangle, made in this trigger's unit layer.
    void spawnGridItems(const GameDataPtr& data, const std::string& itemName, int step);
    void spawnElasticEdges(const GameDataPtr& data);

    std::string _triggerName;
    MechanismReporter _mechanismReporter;
    // Owned by the component container, like every component.
    ITerrainBlend* _terrainBlend = nullptr;
};

} // namespace pw
