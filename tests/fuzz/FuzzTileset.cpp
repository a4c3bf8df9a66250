// Fuzzes external tilesets: the bytes are a .tsx file that a small map names
// twice (as the editor writes shared tilesets), read through the map reader
// from a folder; every tile of the map, every gid of both tilesets and the
// game's picture lookups for tile objects are then asked, as a level asks them.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzFiles.h"
#include "engine/base/Log.h"
#include "engine/base/ReleasePool.h"
#include "engine/tmx/TMXTiledMap.h"
#include "world/MapParser.h"

namespace {

const char* kMap = R"(<?xml version="1.0" encoding="UTF-8"?>
<map version="1.10" orientation="orthogonal" renderorder="right-down" width="4" height="3" tilewidth="32" tileheight="32" infinite="0">
 <tileset firstgid="1" source="tiles.tsx"/>
 <tileset firstgid="200" source="sub/../tiles.tsx"/>
 <layer id="1" name="terrain" width="4" height="3"><data encoding="csv">
1,2,3,4,
5,6,7,8,
200,201,536870911,0
</data></layer>
 <objectgroup id="2" name="trigger">
  <object id="1" name="door" gid="9" x="0" y="96" width="32" height="32"/>
  <object id="2" name="door" gid="2147483850" x="32" y="96" width="32" height="32"/>
 </objectgroup>
</map>
)";

std::size_t walk(pw::TMXTiledMap& map, const pw::MapParser& parser)
{
    std::size_t seen = 0;
    std::string image;
    pw::Rect rect;
    for (const auto& layer : map.getLayers()) {
        for (int row = -1; row <= 3; ++row) {
            for (int column = -1; column <= 4; ++column) {
                std::uint32_t flags = 0;
                const std::uint32_t gid = layer->getTileGIDAt(column, row, flags);
                seen += gid + map.getPropertiesForGID(gid).size();
                if (layer->getTileTextureAndRect(column, row, image, rect)) seen += image.size();
            }
        }
    }
    for (const auto& tileset : map.getMapInfo()->getTilesets()) {
        const std::uint32_t first = tileset->getFirstGid();
        for (std::uint32_t gid = first; gid < first + 300u && gid > 0; ++gid) {
            seen += tileset->getImageSourceForGID(gid).size();
            seen += static_cast<std::size_t>(tileset->getRectForGID(gid).size.width);
            seen += tileset->getPropertiesForGID(gid).size();
        }
    }
    // What a tile object asks for its picture and size.
    for (std::uint32_t gid : {1u, 9u, 199u, 200u, 201u, 499u, 0x1fffffffu}) {
        seen += parser.getTextureFileFromGID(gid).size();
        if (const pw::TMXTilesetInfo* tileset = parser.getFirstTilesetFromGID(gid)) {
            seen += static_cast<std::size_t>(tileset->getTileSize().width);
        }
    }
    return seen;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    pw::setLogLevel(pw::LogLevel::Silent);
    pw::fuzz::writeFile(pw::fuzz::scratchDir() + "map.tmx", kMap);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    pw::fuzz::writeFile(pw::fuzz::scratchDir() + "tiles.tsx", std::string_view(reinterpret_cast<const char*>(data), size));
    {
        pw::RefPtr<pw::MapParser> parser(pw::MapParser::create(pw::fuzz::scratchDir() + "map.tmx"));
        if (parser->getMapInfo()) {
            volatile std::size_t sink = walk(*parser, *parser);
            (void)sink;
        }
    }
    pw::ReleasePool::getInstance().clear();
    return 0;
}
