// The TMX document walk behind TMXMapInfo: the map element, its tilesets
// (embedded or in .tsx files), tile layers, object groups, group layers and
// the object templates (.tx files) objects point at.
// Every value from the file is checked here, so TMXMapInfo can be trusted.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "engine/base/Rect.h"
#include "engine/tmx/TMXObjectTemplate.h"

namespace tinyxml2 {
class XMLElement;
}

namespace pw {

class TMXMapInfo;
class TMXTilesetInfo;
class TMXLayerInfo;

class TMXMapReader {
public:
    // A new map info holding one reference that the caller adopts, or null
    // after one logged line when the map is refused. resourceDir (ending in
    // '/' or empty) is where relative names in the text are looked up;
    // sourceName is the map file's path, empty for text from memory.
    static TMXMapInfo* read(std::string_view xml, const std::string& resourceDir, const std::string& sourceName);

    // dir + name with "." and ".." parts folded away; empty (logged by the
    // caller) for an absolute name, which would only work on the machine
    // that saved the map, and for one that climbs out of dir, projectDir
    // (when given) and every asset folder.
    static std::string resolvePath(const std::string& dir, std::string_view name,
                                   const std::string& projectDir = {});
    // Absolute and normalised, with a trailing '/'.
    static std::string resolvePlain(const std::string& dir);
    static bool isInside(const std::string& path, const std::string& folder);

private:
    // What enclosing group layers pass down to their children.
    struct GroupState {
        Vec2 offset;
        float opacity = 1.0f;
        bool visible = true;
    };

    TMXMapReader(TMXMapInfo& info, const std::string& resourceDir);

    bool readMap(const tinyxml2::XMLElement* map);
    // Names in the map and the files it names may reach anywhere below the
    // folder above the map's own, where an editor project keeps its maps,
    // tilesets and templates side by side.
    std::string resolveName(const std::string& dir, std::string_view name) const;
    void readTileset(const tinyxml2::XMLElement* element);
    // An external tileset at its first gid: `source` as written (it names the
    // tileset in log lines), `path` resolved (empty when refused).
    void readExternalTileset(std::uint32_t firstGid, std::string_view source, const std::string& path);
    void readTilesetBody(TMXTilesetInfo& tileset, const tinyxml2::XMLElement* element, const std::string& dir);
    bool readChildLayers(const tinyxml2::XMLElement* parent, const GroupState& group);
    bool readTileLayer(const tinyxml2::XMLElement* element, const GroupState& group);
    bool readLayerCells(TMXLayerInfo& layer, const tinyxml2::XMLElement* data, std::size_t cellCount);
    bool readObjectGroup(const tinyxml2::XMLElement* element, const GroupState& group);
    // The template an object points at, read once per map; null (logged once)
    // when it cannot be used.
    const TMXObjectTemplate* findTemplate(std::string_view name);
    // The template's tile in the map's gids: the map's tileset from the same
    // .tsx (added after the others when the map lacks it); empty when none.
    std::string mapTemplateGid(const TMXObjectTemplate& objectTemplate);
    void warnAboutStrayGids(const TMXLayerInfo& layer);
    Size readImageSize(const tinyxml2::XMLElement* image, const std::string& source);
    static GroupState nestedGroup(const tinyxml2::XMLElement* element, const GroupState& outer);

    bool fail(const std::string& why) const;
    void warn(const std::string& what) const;

    TMXMapInfo& _info;
    std::string _resourceDir;
    std::string _projectDir; // the folder above the map's, absolute; empty for text
    std::string _where; // how log lines name the map
    std::uint64_t _cellsRead = 0;
    std::uint64_t _objectsRead = 0;
    // By the name the map gives; an empty optional marks a template that failed.
    std::map<std::string, std::optional<TMXObjectTemplate>> _templates;
};

} // namespace pw
