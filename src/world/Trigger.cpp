// The trigger unit itself: choosing the recipe by name, the per-frame update of
// its components and the mirrored copy in the other world. The recipes are in
// TriggerRecipes.cpp, the spawning kinds in TriggerSpawners.cpp.
#include "world/Trigger.h"

#include <array>
#include <string_view>

#include "engine/base/Log.h"
#include "world/ITerrainBlend.h"
#include "world/TriggerComponentSeams.h"
#include "world/UnitLayer.h"
#include "world/World.h"

namespace pw {

namespace {

using Recipe = bool (Trigger::*)(const GameDataPtr&);

struct RecipeEntry {
    const char* name;
    Recipe recipe;
};

// First match wins, so "gravity_switch" must come before the names that merely
// contain "switch", and "deformer" compares whole so "deformer_switch" is a switch.
constexpr const char* kSwitchRecipe = "switch";
const std::array<RecipeEntry, 26> kRecipes = {{
    {"terrain_box", &Trigger::loadTerrainBoxWithData},
    {"terrain_box_reverse", &Trigger::loadTerrainBoxOtherWithData},
    {"deformer", &Trigger::loadDeformerWithData},
    {"stab", &Trigger::loadStabWithData},
    {"destination", &Trigger::loadDestinationWithData},
    {"raft", &Trigger::loadRaftWithData},
    {"gravity_switch", &Trigger::loadGravitySwitchWithData},
    {kSwitchRecipe, &Trigger::loadSwitchWithData},
    {"blur_terrain", &Trigger::loadBlurTerrainWithData},
    {"stone", &Trigger::loadStoneWithData},
    {"glass", &Trigger::loadGlassWithData},
    {"grower", &Trigger::loadGrowerWithData},
    {"domino", &Trigger::loadDominoWithData},
    {"domino_item", &Trigger::loadDominoItemWithData},
    {"stonehenge", &Trigger::loadStonehengeWithData},
    {"stonepillar", &Trigger::loadStonepillarWithData},
    {"one_side_door", &Trigger::loadOneSideDoorWithData},
    {"elevator", &Trigger::loadElevatorWithData},
    {"schedule_block", &Trigger::loadScheduleBlockWithData},
    {"schedule_block_item", &Trigger::loadScheduleBlockItemWithData},
    {"elastomer", &Trigger::loadElastomerWithData},
    {"elastic_edge", &Trigger::loadElasticEdgeWithData},
    {"floating", &Trigger::loadFloatingBoxWithData},
    {"tips", &Trigger::loadTipsWithData},
    {"item", &Trigger::loadItemWithData},
    {"aux", &Trigger::loadAuxWithData},
}};

const RecipeEntry* findRecipe(const std::string& triggerName)
{
    for (const RecipeEntry& entry : kRecipes) {
        const bool isSwitch = std::string_view(entry.name) == kSwitchRecipe;
        if (isSwitch ? triggerName.find(kSwitchRecipe) != std::string::npos : triggerName == entry.name) {
            return &entry;
        }
    }
    return nullptr;
}

} // namespace

Trigger* Trigger::create()
{
    auto* trigger = new Trigger();
    if (!trigger->initUnit(EntityType::Trigger)) {
        delete trigger;
        return nullptr;
    }
    trigger->autorelease();
    return trigger;
}

Trigger::Trigger() = default;

Trigger::~Trigger()
{
    // The components reach back into the trigger while they leave.
    clearAllComps();
}

std::string Trigger::getRecipeName(const std::string& triggerName)
{
    const RecipeEntry* entry = findRecipe(triggerName);
    return entry ? entry->name : "default";
}

bool Trigger::loadWithData(const GameDataPtr& data)
{
    if (!data) return false;
    setData(data);
    _triggerName = data->getString("name", "");
    const RecipeEntry* entry = findRecipe(_triggerName);
    return entry ? (this->*(entry->recipe))(data) : loadDefaultFromData(data);
}

void Trigger::onEntityUpdate(float dt)
{
    updateAllComps(dt);
}

CompBase* Trigger::addSeamComponent(const std::string& name, const GameDataPtr& data, int arg)
{
    CompBase* comp = TriggerComponentSeams::makeComponent(name, this, data, arg);
    if (auto* blend = dynamic_cast<ITerrainBlend*>(comp)) _terrainBlend = blend;
    return comp;
}

Unit* Trigger::cloneOnReverseWorld(const GameDataPtr& data)
{
    if (!data || data->getBool("isClone", false)) return nullptr;
    VariantMap properties = data->getDynamicDataCopy();
    // The place as the record reads it now, whichever layer holds it.
    properties["x"] = VariantValue(data->getFloat("x", 0.0f));
    properties["y"] = VariantValue(data->getFloat("y", 0.0f));
    return cloneOnReverseWorld(properties);
}

Unit* Trigger::cloneOnReverseWorld(const VariantMap& properties)
{
    auto clone = properties.find("isClone");
    if (clone != properties.end() && clone->second.asBool()) return nullptr;
    World* world = getWorld();
    World* reverse = world ? world->getReverseWorld() : nullptr;
    UnitLayer* layer = reverse ? reverse->getUnitLayer() : nullptr;
    if (!layer) {
        logWarning("trigger \"" + _triggerName + "\": no other world to mirror into");
        return nullptr;
    }
    auto number = [&properties](const char* key) {
        auto found = properties.find(key);
        return found == properties.end() ? 0.0f : found->second.asFloat();
    };
    const Size size = world->getContentSize();
    VariantMap mirrored = properties;
    mirrored["x"] = VariantValue(size.width - number("x"));
    mirrored["y"] = VariantValue(size.height - number("y"));
    // Marked before it loads, so that its own recipe does not mirror it back.
    mirrored["isClone"] = VariantValue(1);
    Unit* unit = layer->createTrigger(mirrored);
    if (unit) unit->setUnrecoverable();
    return unit;
}

} // namespace pw
