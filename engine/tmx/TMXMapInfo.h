// A tile map as the editor saved it (TMX, orthogonal, finite): size, tilesets,
// tile layers and object groups, read once and kept read-only. The map node
// and the game's map parser both work from this.
//
// Anything that makes the map unusable (not found, not XML, another
// orientation, an infinite map, a layer whose data does not decode to exactly
// one gid per cell, absurd sizes) refuses the whole map: null and one logged
// line naming the file. Smaller faults (a missing image or .tsx, a gid beyond
// every tileset) are logged and read as nothing.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/tmx/TMXGid.h"
#include "engine/tmx/TMXLayerInfo.h"
#include "engine/tmx/TMXObjectGroupInfo.h"
#include "engine/tmx/TMXTilesetInfo.h"

namespace pw {

class TMXMapInfo : public Ref {
public:
    // Cells summed over all tile layers; a larger map is refused.
    static constexpr std::uint64_t kMaxCells = 1u << 24;
    // Objects summed over all object groups; a map with more is refused.
    static constexpr std::uint64_t kMaxObjects = 1u << 16;

    // Autoreleased. The file is found through FileUtils; images and .tsx files
    // are resolved against the folder the map was found in.
    static TMXMapInfo* create(const std::string& tmxFile);
    // Autoreleased. resourcePath is the folder relative names in the text are
    // resolved against ("" leaves them to the search paths).
    static TMXMapInfo* createWithXML(std::string_view xml, const std::string& resourcePath);

    // The full path of the map file; empty for a map read from text.
    const std::string& getSourceName() const { return _sourceName; }
    // In tiles.
    const Size& getMapSize() const { return _mapSize; }
    // In points (one point is one image pixel).
    const Size& getTileSize() const { return _tileSize; }
    const VariantMap& getProperties() const { return _properties; }

    // In file order, as are the layers and the groups (group layers flattened).
    const std::vector<RefPtr<TMXTilesetInfo>>& getTilesets() const { return _tilesets; }
    const std::vector<RefPtr<TMXLayerInfo>>& getLayers() const { return _layers; }
    const std::vector<RefPtr<TMXObjectGroupInfo>>& getObjectGroups() const { return _objectGroups; }

    // The first of that name; null when none.
    TMXLayerInfo* getLayer(std::string_view name) const;
    TMXObjectGroupInfo* getObjectGroup(std::string_view name) const;

    // The tileset holding the gid (flags are ignored): the one with the largest
    // first gid not above it, if the tile is really in it; null otherwise.
    TMXTilesetInfo* getTilesetForGID(std::uint32_t gid) const;
    // The tile's properties; a shared empty map when it has none.
    const VariantMap& getPropertiesForGID(std::uint32_t gid) const;

private:
    friend class TMXMapReader;
    TMXMapInfo() = default;

    std::string _sourceName;
    Size _mapSize;
    Size _tileSize;
    VariantMap _properties;
    std::vector<RefPtr<TMXTilesetInfo>> _tilesets;
    std::vector<RefPtr<TMXLayerInfo>> _layers;
    std::vector<RefPtr<TMXObjectGroupInfo>> _objectGroups;
};

} // namespace pw
