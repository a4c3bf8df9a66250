/*
 * Builds the node tree of a tile map from its parsed info. Both factories end in initWithMapInfo,
 * which clears the old layers, keeps the info, sizes the node and adds the layer children. Later
 * questions are answered from the kept info or the layer list.
 */
#include "engine/tmx/TMXTiledMap.h"

namespace pw {
namespace {
const VariantMap kNoProperties;
} // namespace

TMXTiledMap* TMXTiledMap::create(const std::string& tmxFile)
{
    auto* map = new TMXTiledMap();
    if (map->initWithTMXFile(tmxFile)) {
        map->autorelease();
        return map;
    }
    // The node was neither autoreleased nor handed out, so it is deleted directly.
    delete map;
    return nullptr;
}

TMXTiledMap* TMXTiledMap::createWithMapInfo(TMXMapInfo* mapInfo)
{
    auto* map = new TMXTiledMap();
    if (map->initWithMapInfo(mapInfo)) {
        map->autorelease();
        return map;
    }
    delete map;
    return nullptr;
}

bool TMXTiledMap::initWithTMXFile(const std::string& tmxFile)
{
    return initWithMapInfo(TMXMapInfo::create(tmxFile));
}

bool TMXTiledMap::initWithMapInfo(TMXMapInfo* mapInfo)
{
    if (!Node::init()) return false;
    // A layer moved to another parent is left there. _layers still holds its references, so the
    // pointers stay valid during removal.
    for (const auto& layer : _layers) {
        if (layer->getParent() == this) removeChild(layer.get(), true);
    }
    _layers.clear();
    _mapInfo = mapInfo;
    // Reset first, so a null info leaves an empty node of size zero.
    setContentSize(Size::ZERO);
    if (!mapInfo) return false;

    const Size& mapSize = mapInfo->getMapSize();
    const Size& tileSize = mapInfo->getTileSize();
    setContentSize(Size(mapSize.width * tileSize.width, mapSize.height * tileSize.height));
    int zOrder = 0;
    for (const auto& layerInfo : mapInfo->getLayers()) {
        TMXLayer* layer = TMXLayer::create(layerInfo.get(), mapInfo);
        // A layer that cannot be created is skipped and uses up no z-order.
        if (!layer) continue;
        // Later layers draw above earlier ones, as in the editor.
        addChild(layer, zOrder++, layerInfo->getName());
        _layers.emplace_back(layer);
    }
    return true;
}

Size TMXTiledMap::getMapSize() const { return _mapInfo ? _mapInfo->getMapSize() : Size::ZERO; }

Size TMXTiledMap::getTileSize() const { return _mapInfo ? _mapInfo->getTileSize() : Size::ZERO; }

const VariantMap& TMXTiledMap::getProperties() const
{
    return _mapInfo ? _mapInfo->getProperties() : kNoProperties;
}

const VariantMap& TMXTiledMap::getPropertiesForGID(std::uint32_t gid) const
{
    return _mapInfo ? _mapInfo->getPropertiesForGID(gid) : kNoProperties;
}

TMXLayer* TMXTiledMap::getLayer(std::string_view name) const
{
    for (const auto& layer : _layers) {
        if (layer->getName() == name) return layer.get();
    }
    return nullptr;
}

TMXObjectGroupInfo* TMXTiledMap::getObjectGroup(std::string_view name) const
{
    return _mapInfo ? _mapInfo->getObjectGroup(name) : nullptr;
}

} // namespace pw
