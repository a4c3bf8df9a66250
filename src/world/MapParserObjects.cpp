// The map's objects: characters and triggers handed to the unit layer, with
// their positions turned into centres, and the units' save records collected
// and restored for a level save.
#include "world/MapParser.h"

#include <cmath>
#include <numbers>
#include <utility>
#include <vector>

#include "data/StringUtilsEX.h"
#include "engine/base/Log.h"
#include "engine/tmx/TMXMapInfo.h"
#include "engine/tmx/TMXObjectGroupInfo.h"
#include "engine/tmx/TMXTilesetInfo.h"
#include "world/Unit.h"
#include "world/UnitLayer.h"
#include "world/Universe.h"
#include "world/World.h"

namespace pw {

namespace {

float numberOf(const VariantMap& properties, const char* key)
{
    auto found = properties.find(key);
    return found == properties.end() ? 0.0f : found->second.asFloat();
}

std::string nameOf(const VariantMap& properties)
{
    auto found = properties.find("name");
    return found == properties.end() ? std::string() : found->second.asString();
}

double coordinateOf(const VariantMap& properties, const char* key)
{
    auto found = properties.find(key);
    return found == properties.end() ? 0.0 : found->second.asDouble();
}

bool isWithin(double value, double limit)
{
    return std::isfinite(value) && value >= 0.0 && value <= limit;
}

// An object picked from the editor's list of the game's object types carries
// its kind as its type (class) and may have no name: the type names it then.
void nameFromType(VariantMap& properties)
{
    auto type = properties.find("type");
    if (type == properties.end() || type->second.asString().empty() || !nameOf(properties).empty()) return;
    properties["name"] = type->second;
}

const VariantVector& vectorOf(const VariantMap& map, const char* key)
{
    static const VariantVector kNone;
    auto found = map.find(key);
    return found == map.end() ? kNone : found->second.asValueVector();
}

} // namespace

void MapParser::normalizeObjectPosition(VariantMap& properties)
{
    const double degrees = numberOf(properties, "rotation");
    const double halfWidth = numberOf(properties, "width") / 2.0;
    const double halfHeight = numberOf(properties, "height") / 2.0;
    // Clockwise on screen is counter-clockwise by the negated angle in y-up space.
    const double angle = -degrees * std::numbers::pi / 180.0;
    const double dx = halfWidth * std::cos(angle) - halfHeight * std::sin(angle);
    const double dy = halfWidth * std::sin(angle) + halfHeight * std::cos(angle);
    properties["x"] = VariantValue(static_cast<float>(numberOf(properties, "x") + dx));
    properties["y"] = VariantValue(static_cast<float>(numberOf(properties, "y") + dy));
}

bool MapParser::isPlacedInMap(const VariantMap& properties, const char* group) const
{
    // Without a map there is no size to hold it to; a number it still must be.
    const TMXMapInfo* map = getMapInfo();
    const double width = map ? static_cast<double>(map->getMapSize().width) * map->getTileSize().width : HUGE_VAL;
    const double height = map ? static_cast<double>(map->getMapSize().height) * map->getTileSize().height : HUGE_VAL;
    std::vector<std::pair<double, double>> places{{coordinateOf(properties, "x"), coordinateOf(properties, "y")}};
    // A saved unit goes back to its saved places, not to "x" and "y".
    for (const char* key : {"recover_pos", "recover_pos_other"}) {
        auto found = properties.find(key);
        if (found == properties.end()) continue;
        Vec2 place;
        if (StringUtilsEX::tryVec2FromString(found->second.asString(), place)) places.emplace_back(place.x, place.y);
    }
    for (const auto& [x, y] : places) {
        if (isWithin(x, width) && isWithin(y, height)) continue;
        const std::string source = positionsAreSaved() ? std::string("the level save")
                                                       : "map '" + (map ? map->getSourceName() : std::string()) + "'";
        logWarning(source + ": " + group + " \"" + nameOf(properties) + "\" at (" + std::to_string(x) + ", " +
                   std::to_string(y) + ") is not inside the map; it is left out");
        return false;
    }
    return true;
}

bool MapParser::positionsAreSaved()
{
    return Universe::getInstance()->isRecovering();
}

void MapParser::loadUnits()
{
    parseCharacter();
    parseTrigger();
    postStage(2);
}

void MapParser::parseCharacter()
{
    if (TMXObjectGroupInfo* group = getObjectGroup("character")) parseCharacter(group->getObjects());
}

void MapParser::parseTrigger()
{
    if (TMXObjectGroupInfo* group = getObjectGroup("trigger")) parseTrigger(group->getObjects());
}

void MapParser::parseCharacter(const VariantVector& objects)
{
    World* world = getOwner();
    UnitLayer* units = world ? world->getUnitLayer() : nullptr;
    if (!units) return;
    const bool saved = positionsAreSaved();
    for (const VariantValue& object : objects) {
        const VariantMap& source = object.asValueMap();
        if (source.empty()) continue;
        VariantMap properties = source;
        nameFromType(properties);
        const std::string name = nameOf(properties);
        if (!saved) normalizeObjectPosition(properties);
        if (!isPlacedInMap(properties, "character")) continue;
        // One map of the pair holds the hero; it stands in both worlds.
        if (name == "hero") units->createHeroBoth(properties);
        else units->createCharacter(properties);
    }
}

void MapParser::parseTrigger(const VariantVector& objects)
{
    World* world = getOwner();
    UnitLayer* units = world ? world->getUnitLayer() : nullptr;
    if (!units) return;
    const bool saved = positionsAreSaved();
    for (const VariantValue& object : objects) {
        const VariantMap& source = object.asValueMap();
        if (source.empty()) continue;
        VariantMap properties = source;
        nameFromType(properties);
        // Read as a signed number: a flipped tile object's gid saturates, finds
        // no tileset and keeps the size the map gave it.
        auto gidValue = properties.find("gid");
        const int gid = gidValue == properties.end() ? 0 : gidValue->second.asInt();
        if (gid > 0) {
            if (const TMXTilesetInfo* tileset = getFirstTilesetFromGID(static_cast<std::uint32_t>(gid))) {
                properties["width"] = VariantValue(tileset->getTileSize().width);
                properties["height"] = VariantValue(tileset->getTileSize().height);
            }
        }
        if (!saved) normalizeObjectPosition(properties);
        if (!isPlacedInMap(properties, "trigger")) continue;
        units->createTrigger(properties);
    }
}

VariantMap MapParser::getUnitsSaveData() const
{
    VariantVector triggers;
    VariantVector characters;
    World* world = getOwner();
    if (UnitLayer* units = world ? world->getUnitLayer() : nullptr) {
        for (Unit* unit : units->getAllUnits()) {
            if (!unit->isRecoverable()) continue;
            // The hero is a character; blocks and decorations are rebuilt from the map.
            if (unit->getEntityType() == EntityType::Trigger) triggers.push_back(unit->getSaveData());
            else if (unit->getEntityType() == EntityType::Character) characters.push_back(unit->getSaveData());
        }
    }
    VariantMap data;
    data["trigger"] = VariantValue(std::move(triggers));
    data["character"] = VariantValue(std::move(characters));
    return data;
}

std::set<std::pair<std::string, std::string>> MapParser::getTriggerObjectKeys() const
{
    std::set<std::pair<std::string, std::string>> keys;
    const TMXObjectGroupInfo* group = getObjectGroup("trigger");
    if (!group) return keys;
    for (const VariantValue& object : group->getObjects()) {
        const VariantMap& properties = object.asValueMap();
        auto id = properties.find("id");
        if (id != properties.end()) keys.emplace(id->second.asString(), nameOf(properties));
    }
    return keys;
}

void MapParser::loadUnitsFromData(const VariantMap& data)
{
    if (data.empty()) return;
    if (data.count("character")) parseCharacter(vectorOf(data, "character"));
    if (data.count("trigger")) parseTrigger(vectorOf(data, "trigger"));
    postStage(2);
}

} // namespace pw
