/*
 * Loads a map into a TMXMapInfo and answers lookups by name and by gid. Both create functions pass
 * text to TMXMapReader::read, which returns an owned object or null, and autorelease the result.
 * The lookups are linear scans whose returned pointers stay owned by the map.
 */
#include "engine/tmx/TMXMapInfo.h"

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/tmx/TMXMapReader.h"

namespace pw {
namespace {
// getPropertiesForGID returns a reference, so its empty answer needs an object that outlives the
// call.
const VariantMap kNoProperties;
} // namespace

TMXMapInfo* TMXMapInfo::create(const std::string& tmxFile)
{
    FileUtils& files = FileUtils::getInstance();
    const std::string fullPath = files.fullPathForFilename(tmxFile);
    if (fullPath.empty() || !files.isFileExist(fullPath)) {
        logWarning("TMX map not found: '" + tmxFile + "'");
        return nullptr;
    }
    const std::string text = files.getStringFromFile(fullPath, readLimit::kMap);
    TMXMapInfo* info = TMXMapReader::read(text, FileUtils::getDirectoryOf(fullPath), fullPath);
    if (info) info->autorelease();
    return info;
}

TMXMapInfo* TMXMapInfo::createWithXML(std::string_view xml, const std::string& resourcePath)
{
    TMXMapInfo* info = TMXMapReader::read(xml, resourcePath, "");
    if (info) info->autorelease();
    return info;
}

TMXLayerInfo* TMXMapInfo::getLayer(std::string_view name) const
{
    for (const auto& layer : _layers) {
        if (layer->getName() == name) return layer.get();
    }
    return nullptr;
}

TMXObjectGroupInfo* TMXMapInfo::getObjectGroup(std::string_view name) const
{
    for (const auto& group : _objectGroups) {
        if (group->getName() == name) return group.get();
    }
    return nullptr;
}

TMXTilesetInfo* TMXMapInfo::getTilesetForGID(std::uint32_t gid) const
{
    gid = tmxGidOf(gid);
    if (gid == 0) return nullptr;
    TMXTilesetInfo* best = nullptr;
    for (const auto& tileset : _tilesets) {
        // Tilesets need not be sorted. With first gids 1 and 101, gid 150 picks 101 and gid 100
        // picks 1.
        if (tileset->getFirstGid() <= gid && (!best || tileset->getFirstGid() > best->getFirstGid())) {
            best = tileset.get();
        }
    }
    // A gid in a gap after the chosen tileset yields null; earlier tilesets are not tried.
    return best && best->containsGID(gid) ? best : nullptr;
}

const VariantMap& TMXMapInfo::getPropertiesForGID(std::uint32_t gid) const
{
    const TMXTilesetInfo* tileset = getTilesetForGID(gid);
    return tileset ? tileset->getPropertiesForGID(tmxGidOf(gid)) : kNoProperties;
}

} // namespace pw
