/*
 * Takes a snapshot of the running level as JSON and writes it to a file as one line.
 * buildStateDump collects the level-wide figures from the Universe singleton, then, once that is
 * initialised, adds an entry for each world that exists and the skill state. Helpers build those
 * parts, putting defaults or leaving keys out where an object is absent.
 */
#include "app/StateDump.h"


#include <json/writer.h>

#include "characters/Hero.h"
#include "characters/StatusComp.h"
#include "data/ChapterLevelManager.h"
#include "data/EntityType.h"
#include "engine/core/Director.h"
#include "engine/platform/AtomicWrite.h"
#include "skills/BlurTerrainController.h"
#include "skills/SkillSystem.h"
#include "world/GameTerrain.h"
#include "world/Trigger.h"
#include "world/Unit.h"
#include "world/UnitLayer.h"
#include "world/Universe.h"
#include "world/World.h"

namespace pw::app {

namespace {

// Each number is cut towards zero, so 31.9 is written as 31; unit and blur positions don't go
// through here and keep their fractions.
Json::Value pair(float a, float b)
{
    Json::Value value(Json::arrayValue);
    value.append(static_cast<int>(a));
    value.append(static_cast<int>(b));
    return value;
}

// Null both when the unit has no status and when its status is of another kind; the static_cast is
// valid only because the RTTI test comes first.
const StatusComp* statusOf(const Unit* unit)
{
    const CompBase* status = unit->getStatus();
    if (!status || !StatusComp::s_RTTI.isKindOf(status->getRTTI())) return nullptr;
    return static_cast<const StatusComp*>(status);
}

// The skills as the level stands: the switches, the clone swap with the hero
// in control, and the blur.
Json::Value skillState(Universe* universe)
{
    Json::Value state(Json::objectValue);
    state["canFlip"] = Hero::s_skillFlip;
    state["canFlipGravity"] = Hero::s_skillFlipGravity;
    state["canClone"] = Hero::s_skillCloned;
    state["canBlur"] = Hero::s_skillBlurTerrain;
    SkillSystem* skills = universe->getSkillSystem();
    state["cloned"] = skills && skills->isCloned();
    Unit* hero = universe->getCurrentHero();
    // -1 stands for no current hero.
    state["hero"] = hero ? hero->getEntityID() : -1;
    const BlurTerrainController* blur = skills ? skills->getBlurTerrainController() : nullptr;
    Json::Value record(Json::objectValue);
    record["hasBlur"] = blur && blur->hasBlur();
    // The position and colour keys exist only while there is a blur, so a reader has to look at
    // hasBlur first.
    if (blur && blur->hasBlur()) {
        const BlurTerrainChangedData& data = blur->getBlurRecord();
        record["isCurrentBlack"] = data.isCurrentBlack;
        record["x"] = data.blurPos.x;
        record["y"] = data.blurPos.y;
    }
    state["blur"] = record;
    return state;
}

// Without a terrain both sizes are [0, 0] and blocks is empty, but the units are still listed.
Json::Value worldState(World* world)
{
    Json::Value state(Json::objectValue);
    state["type"] = static_cast<int>(world->getWorldType());
    GameTerrain* terrain = world->getGameTerrain();
    state["mapSize"] = terrain ? pair(static_cast<float>(terrain->getMapWidth()), static_cast<float>(terrain->getMapHeight()))
                               : pair(0, 0);
    const Size block = terrain ? terrain->getBlockSize() : Size{};
    state["blockSize"] = pair(block.width, block.height);
    Json::Value rows(Json::arrayValue);
    if (terrain) {
        // Rows run from the highest y down, so the text reads with the top of the map first. With
        // a height of 3, blocks[0] is y = 2 and blocks[2] is y = 0: cell (x, y) is character x of
        // blocks[height - 1 - y].
        for (int y = terrain->getMapHeight() - 1; y >= 0; --y) {
            std::string row;
            for (int x = 0; x < terrain->getMapWidth(); ++x) {
                row += terrain->hasTerrain(Vec2{static_cast<float>(x), static_cast<float>(y)}) ? '#' : '.';
            }
            rows.append(row);
        }
    }
    state["blocks"] = rows;
    Json::Value units(Json::arrayValue);
    if (UnitLayer* layer = world->getUnitLayer()) {
        for (Unit* unit : layer->getAllUnits()) {
            Json::Value entry(Json::objectValue);
            entry["id"] = unit->getEntityID();
            entry["name"] = unit->getData() ? unit->getData()->getString("name") : std::string();
            entry["entityType"] = convertEntityTypeToString(unit->getEntityType());
            entry["x"] = unit->getPosition().x;
            entry["y"] = unit->getPosition().y;
            // Gravity is left out when the character has no StatusComp.
            if (unit->getEntityType() == EntityType::Character) {
                entry["state"] = unit->getCharacterState();
                if (const auto* status = statusOf(unit)) entry["gravity"] = static_cast<int>(status->getGravityDirection());
            }
            // A moving piece: its state and the figures of where it is in it.
            const auto* trigger = dynamic_cast<const Trigger*>(unit);
            // The reporter is tested before it is called, since a trigger may have none. Its state
            // goes under the same key as a character's, so entityType is needed to tell what the
            // number means.
            if (trigger && trigger->getMechanismReporter()) {
                const MechanismReport report = trigger->getMechanismReporter()();
                entry["state"] = report.state;
                Json::Value figures(Json::objectValue);
                for (const auto& [name, value] : report.values) figures[name] = value;
                entry["mechanism"] = figures;
            }
            // Seen on screen: the unit's node and its picture shown, the
            // picture not faded out to nothing.
            const Node* model = unit->getModel();
            // A unit without a model counts by its own flag alone; with one, an opacity of 1 is
            // still visible and 0 is not.
            entry["visible"] = unit->isVisible() && (!model || (model->isVisible() && model->getOpacity() > 0));
            units.append(entry);
        }
    }
    state["units"] = units;
    return state;
}

} // namespace

Json::Value buildStateDump()
{
    Universe* universe = Universe::getInstance();
    Json::Value dump(Json::objectValue);
    dump["frame"] = Json::UInt64(universe->getLevelFrame());
    dump["level"] = ChapterLevelManager::getInstance().getCurrentSectionName();
    dump["currentWorld"] = static_cast<int>(universe->getCurrentWorldType());
    dump["flipCount"] = universe->getFlipCount();
    dump["paused"] = universe->getPaused();
    Json::Value worlds(Json::arrayValue);
    if (universe->getIsInit()) {
        // A missing world is skipped rather than written as null, so the place in the array
        // doesn't identify the world; its type field does.
        for (WorldType type : {WorldType::Black, WorldType::White}) {
            if (World* world = universe->getWorld(type)) worlds.append(worldState(world));
        }
    }
    dump["worlds"] = worlds;
    if (universe->getIsInit()) dump["skills"] = skillState(universe);
    return dump;
}

bool writeStateDump(const std::string& path)
{
    Json::StreamWriterBuilder builder;
    // An empty indentation makes the writer put the whole document on one line, which the added
    // newline then ends.
    builder["indentation"] = "";
    const std::string text = Json::writeString(builder, buildStateDump()) + "\n";
    return writeFileAtomically(path, text.data(), text.size());
}

} // namespace pw::app
