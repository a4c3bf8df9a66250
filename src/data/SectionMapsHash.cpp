// The maps are found as the game finds them (the asset search path) and read
// with the engine's own reader, so the fingerprint is of what a run would load.
// Image names are left out: they are resolved to where the assets lie, which
// differs between a build tree and an installed game.
#include "data/SectionMapsHash.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include <zlib.h>

#include "data/ChapterLevelManager.h"
#include "engine/base/RefPtr.h"
#include "engine/platform/FileUtils.h"
#include "engine/tmx/TMXMapInfo.h"

namespace pw {
namespace {

std::string number(float value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
    return text;
}

// Keys in order; values as their text, with line breaks kept from splitting lines.
void appendProperties(std::string& out, const VariantMap& properties)
{
    std::vector<const VariantMap::value_type*> sorted;
    sorted.reserve(properties.size());
    for (const auto& entry : properties) sorted.push_back(&entry);
    std::sort(sorted.begin(), sorted.end(), [](auto* a, auto* b) { return a->first < b->first; });
    for (const auto* entry : sorted) {
        std::string value = entry->second.asString();
        std::replace(value.begin(), value.end(), '\n', '\x1f');
        out += ' ' + entry->first + '=' + value;
    }
}

std::string crcText(const std::string& content)
{
    uLong crc = crc32(0L, Z_NULL, 0);
    // In slices: uInt may be narrower than the content's size.
    const std::size_t slice = 1u << 30;
    for (std::size_t at = 0; at < content.size(); at += slice) {
        const std::size_t n = std::min(slice, content.size() - at);
        crc = crc32(crc, reinterpret_cast<const Bytef*>(content.data() + at), static_cast<uInt>(n));
    }
    char text[9];
    std::snprintf(text, sizeof text, "%08lx", static_cast<unsigned long>(crc & 0xffffffffUL));
    return text;
}

} // namespace

std::string describeMapContent(const TMXMapInfo& map)
{
    std::string out = "map " + number(map.getMapSize().width) + ' ' + number(map.getMapSize().height) + ' ' +
                      number(map.getTileSize().width) + ' ' + number(map.getTileSize().height) + '\n';
    for (const auto& tileset : map.getTilesets()) {
        out += "tileset " + std::to_string(tileset->getFirstGid()) + ' ' + number(tileset->getTileSize().width) +
               ' ' + number(tileset->getTileSize().height) + ' ' + std::to_string(tileset->getTileCount()) + ' ' +
               std::to_string(tileset->getColumns()) + '\n';
        std::vector<std::uint32_t> gids;
        for (const auto& [gid, properties] : tileset->getTileProperties()) gids.push_back(gid);
        std::sort(gids.begin(), gids.end());
        for (std::uint32_t gid : gids) {
            out += " tile " + std::to_string(gid);
            appendProperties(out, tileset->getTileProperties().at(gid));
            out += '\n';
        }
    }
    for (const auto& layer : map.getLayers()) {
        out += "layer " + layer->getName() + ' ' + std::to_string(layer->getColumns()) + ' ' +
               std::to_string(layer->getRows()) + '\n';
        for (std::uint32_t gid : layer->getGIDs()) out += std::to_string(gid) + ',';
        out += '\n';
    }
    for (const auto& group : map.getObjectGroups()) {
        out += "group " + group->getName() + '\n';
        for (const VariantValue& object : group->getObjects()) {
            out += " object";
            if (object.getType() == VariantValue::Type::MAP) appendProperties(out, object.asValueMap());
            out += '\n';
        }
    }
    return out;
}

std::string fingerprintMapContent(const TMXMapInfo& black, const TMXMapInfo& white)
{
    return crcText(describeMapContent(black) + describeMapContent(white));
}

std::string computeSectionMapsHash(int chapter, int level, int section)
{
    const ChapterLevelManager& levels = ChapterLevelManager::getInstance();
    RefPtr<TMXMapInfo> maps[2];
    for (int world = 0; world < 2; ++world) {
        const std::string path = FileUtils::getInstance().fullPathForFilename(
            levels.getStoryMapFileName(world, chapter, level, section));
        if (path.empty()) return {};
        maps[world] = TMXMapInfo::create(path);
        if (!maps[world]) return {};
    }
    return fingerprintMapContent(*maps[0], *maps[1]);
}

} // namespace pw
