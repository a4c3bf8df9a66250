// libFuzzer entry for the TMX reader: any bytes are read as a map from
// memory, and whatever comes out is walked the way the game walks a level
// (every cell's tile and picture, every object), which must never crash or
// read out of bounds. Seeds live in tests/fuzz/corpus/tmx/.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/base/Log.h"
#include "engine/base/ReleasePool.h"
#include "engine/tmx/TMXTiledMap.h"

namespace {

// A folder that does not exist, so relative names in the input find no
// files and runs do not depend on the machine.
const std::string kNoResources = "/nonexistent-pw-fuzz/";

std::size_t walk(pw::TMXTiledMap& map)
{
    std::size_t seen = 0;
    std::string image;
    pw::Rect rect;
    for (const auto& layer : map.getLayers()) {
        const pw::Size size = layer->getLayerSize();
        const int columns = static_cast<int>(size.width);
        const int rows = static_cast<int>(size.height);
        // One cell past each edge as well: lookups outside must read as empty.
        for (int row = -1; row <= rows; ++row) {
            for (int column = -1; column <= columns; ++column) {
                std::uint32_t flags = 0;
                const std::uint32_t gid = layer->getTileGIDAt(column, row, flags);
                seen += gid + flags + map.getPropertiesForGID(gid).size();
                if (layer->getTileTextureAndRect(column, row, image, rect)) seen += image.size();
            }
        }
    }
    for (const auto& group : map.getMapInfo()->getObjectGroups()) {
        for (const auto& object : group->getObjects()) seen += object.asValueMap().size();
    }
    for (const auto& tileset : map.getMapInfo()->getTilesets()) {
        const std::uint32_t first = tileset->getFirstGid();
        for (std::uint32_t gid = first; gid < first + 64u && gid > 0; ++gid) {
            seen += tileset->getImageSourceForGID(gid).size();
            seen += static_cast<std::size_t>(tileset->getRectForGID(gid).size.width);
        }
    }
    return seen;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool quiet = [] {
        pw::setLogLevel(pw::LogLevel::Silent);
        return true;
    }();
    (void)quiet;

    const std::string_view xml(reinterpret_cast<const char*>(data), size);
    if (pw::TMXMapInfo* info = pw::TMXMapInfo::createWithXML(xml, kNoResources)) {
        if (pw::TMXTiledMap* map = pw::TMXTiledMap::createWithMapInfo(info)) {
            volatile std::size_t sink = walk(*map);
            (void)sink;
        }
    }
    pw::ReleasePool::getInstance().clear();
    return 0;
}
