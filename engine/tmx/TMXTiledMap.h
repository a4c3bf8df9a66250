// The node of a whole tile map: one TMXLayer child per tile layer (named by
// the layer, in file order), object groups and properties straight from the
// map info it keeps. The game's map parser extends it; a map node without map
// info (its file could not be read) answers every question with nothing.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/core/Node.h"
#include "engine/tmx/TMXLayer.h"
#include "engine/tmx/TMXMapInfo.h"

namespace pw {

class TMXTiledMap : public Node {
public:
    // Autoreleased; null (logged by the reader) when the map cannot be read.
    static TMXTiledMap* create(const std::string& tmxFile);
    static TMXTiledMap* createWithMapInfo(TMXMapInfo* mapInfo);

    // Null when no map is loaded.
    TMXMapInfo* getMapInfo() const { return _mapInfo.get(); }
    // In tiles, and the tile size in points.
    Size getMapSize() const;
    Size getTileSize() const;
    const VariantMap& getProperties() const;
    // The tile's properties (flags ignored); empty when it has none.
    const VariantMap& getPropertiesForGID(std::uint32_t gid) const;

    // The first tile layer of that name; null when none.
    TMXLayer* getLayer(std::string_view name) const;
    // In file order; held here too, so a layer node taken out of the tree stays valid.
    const std::vector<RefPtr<TMXLayer>>& getLayers() const { return _layers; }
    TMXObjectGroupInfo* getObjectGroup(std::string_view name) const;

protected:
    TMXTiledMap() = default;
    // For subclasses, which may start without a map and load one later.
    bool initWithTMXFile(const std::string& tmxFile);
    // Replaces any map shown before: its layer nodes are removed.
    bool initWithMapInfo(TMXMapInfo* mapInfo);

private:
    RefPtr<TMXMapInfo> _mapInfo;
    std::vector<RefPtr<TMXLayer>> _layers;
};

} // namespace pw
