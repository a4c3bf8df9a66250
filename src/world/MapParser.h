// One world's map of a level section: reads the TMX file and turns it into the
// world's content (terrain blocks, decorations, characters and triggers),
// answers the units' questions about tile pictures and flip flags, and collects
// and restores the world's units for a level save. The map node is never shown.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <utility>

#include "data/GameData.h"
#include "engine/base/Size.h"
#include "engine/base/VariantValue.h"
#include "engine/base/Vec2.h"
#include "engine/tmx/TMXTiledMap.h"
#include "framework/Comp.h"

namespace pw {

class Sprite;
class TMXLayer;
class TMXTilesetInfo;
class World;

class MapParser : public TMXTiledMap, public Comp<World> {
    PW_COMP_RTTI(Comp<World>)
public:
    // Autoreleased. A file that cannot be read (logged, naming it) gives a
    // parser without map info: it loads nothing but still announces each stage.
    static MapParser* create(const std::string& file);
    ~MapParser() override;

    // False when the file cannot be read; the parser then has no map.
    bool init(const std::string& file);
    // Keeps the map information (and shows nothing of it); null drops the map.
    void setMapInfo(TMXMapInfo* mapInfo);

    void onCompAttach(World* owner) override;
    void onCompExit() override;

    // Null until parseBlock found it, or when the map has no "terrain" layer.
    TMXLayer* getTerrainLayer() const { return _terrainLayer; }
    World* getCurrentWorld() const { return getOwner(); }
    World* getReverseWorld() const;

    // ---- the load stages; each ends with WorldLoadStatusChanged on the world ----
    // Sizes the terrain to the map, creates the blocks, posts stage 0.
    void loadBlocks();
    // Creates the decorations, posts stage 1.
    void loadDecorations();
    // Creates the characters, then the triggers, posts stage 2.
    void loadUnits();

    void parseBlock();
    void parseDecoration();
    // The objects of the "character" / "trigger" group, when the map has one.
    void parseCharacter();
    void parseTrigger();
    // Each element a map of object properties; empty elements are skipped.
    void parseCharacter(const VariantVector& objects);
    void parseTrigger(const VariantVector& objects);

    // Whether the "terrain" layer has a tile in the grid cell (x, y), y counted
    // from the bottom row.
    bool hasBlock(const Vec2& coord) const;

    // ---- tile pictures for units ----
    // The record's "gid" text read as an unsigned 32-bit number (wrapping, as
    // the editor writes flipped gids above the signed range); the gid is its
    // low 29 bits, the flip flags (kTMXFlip...) its top three.
    static std::uint32_t getGIDFromData(const GameDataPtr& data, std::uint32_t* flags = nullptr);
    // The picture file of the first tileset, in file order, whose first gid is
    // at least `gid` (tile objects each have a one-tile tileset, so that is the
    // tile's own); empty when no tileset qualifies.
    std::string getTextureFileFromGID(std::uint32_t gid) const;
    std::string getTextureFileFromDataGID(const GameDataPtr& data) const;
    // Flip flags as the editor defines them: a diagonal flip is a quarter turn,
    // mirrored for two of its four cases.
    static void configSpriteWithFlags(Sprite* sprite, std::uint32_t flags);
    // The record's gid flags, then its "rotation" (degrees, default 0).
    static void configSpriteWithDataFlags(Sprite* sprite, const GameDataPtr& data);
    // The tileset of that rule; null when none qualifies.
    TMXTilesetInfo* getFirstTilesetFromGID(std::uint32_t gid) const;

    // ---- level saves ----
    // "trigger" and "character": the save records of the recoverable units of
    // the world's unit layer, in the layer's order.
    VariantMap getUnitsSaveData() const;
    // Re-creates units from such a map (characters first) and posts stage 2; an
    // empty map does nothing at all.
    void loadUnitsFromData(const VariantMap& data);
    // ("id", "name") of every object of the map's "trigger" group: what a save
    // record placed by the map must still find there.
    std::set<std::pair<std::string, std::string>> getTriggerObjectKeys() const;

    // Turns an object's lower-left corner ("x", "y") into its centre, rotating
    // the half size clockwise by "rotation" degrees; the values become floats.
    static void normalizeObjectPosition(VariantMap& properties);

protected:
    MapParser() = default;
    using TMXTiledMap::init;

private:
    void postStage(int stage);
    // False (logged, naming the map or the save) for a unit whose place is not
    // a number or lies outside the map: it would stand where nothing reaches it,
    // or give the physics a body at infinity.
    bool isPlacedInMap(const VariantMap& properties, const char* group) const;
    // Recovered units already carry centres.
    static bool positionsAreSaved();

    TMXLayer* _terrainLayer = nullptr; // a child of this node
};

} // namespace pw
