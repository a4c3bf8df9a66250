// Small TMX maps for the reader's tests, built in code: the map element
// around a body, and the layer payloads the editor writes (base64, zlib,
// gzip, zstd), encoded here independently of the reader under test.
#pragma once

#include <zlib.h>
#include <zstd.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/assets/ImageBytes.h"
#include "engine/platform/ScratchDir.h"

namespace pw::test {

inline std::string tmxMap(const std::string& body, int columns = 3, int rows = 2, int tileSize = 32,
                          const std::string& extraAttributes = "")
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<map version=\"1.10\" orientation=\"orthogonal\" renderorder=\"right-down\""
           " width=\"" + std::to_string(columns) + "\" height=\"" + std::to_string(rows) +
           "\" tilewidth=\"" + std::to_string(tileSize) + "\" tileheight=\"" + std::to_string(tileSize) +
           "\" infinite=\"0\" nextlayerid=\"9\" nextobjectid=\"9\"" + extraAttributes + ">\n" + body + "\n</map>\n";
}

// Little-endian, four bytes a gid, as the editor stores layer data.
inline std::vector<unsigned char> gidBytes(const std::vector<std::uint32_t>& gids)
{
    std::vector<unsigned char> out;
    for (std::uint32_t gid : gids) {
        for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<unsigned char>(gid >> shift));
    }
    return out;
}

inline std::string base64Of(const std::vector<unsigned char>& bytes)
{
    static const char* kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        std::uint32_t group = static_cast<std::uint32_t>(bytes[i]) << 16;
        if (i + 1 < bytes.size()) group |= static_cast<std::uint32_t>(bytes[i + 1]) << 8;
        if (i + 2 < bytes.size()) group |= bytes[i + 2];
        out += kAlphabet[(group >> 18) & 63];
        out += kAlphabet[(group >> 12) & 63];
        out += i + 1 < bytes.size() ? kAlphabet[(group >> 6) & 63] : '=';
        out += i + 2 < bytes.size() ? kAlphabet[group & 63] : '=';
    }
    return out;
}

inline std::vector<unsigned char> zlibOf(const std::vector<unsigned char>& bytes)
{
    uLongf size = compressBound(static_cast<uLong>(bytes.size()));
    std::vector<unsigned char> out(size);
    if (compress2(out.data(), &size, bytes.data(), static_cast<uLong>(bytes.size()), 9) != Z_OK) return {};
    out.resize(size);
    return out;
}

inline std::vector<unsigned char> gzipOf(const std::vector<unsigned char>& bytes)
{
    z_stream stream{};
    // 15 + 16: a gzip wrapper instead of zlib's.
    if (deflateInit2(&stream, 9, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) != Z_OK) return {};
    std::vector<unsigned char> out(deflateBound(&stream, static_cast<uLong>(bytes.size())) + 32);
    stream.next_in = const_cast<Bytef*>(bytes.data());
    stream.avail_in = static_cast<uInt>(bytes.size());
    stream.next_out = out.data();
    stream.avail_out = static_cast<uInt>(out.size());
    const int status = deflate(&stream, Z_FINISH);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return status == Z_STREAM_END ? out : std::vector<unsigned char>{};
}

inline std::vector<unsigned char> zstdOf(const std::vector<unsigned char>& bytes)
{
    std::vector<unsigned char> out(ZSTD_compressBound(bytes.size()));
    const std::size_t size = ZSTD_compress(out.data(), out.size(), bytes.data(), bytes.size(), 19);
    if (ZSTD_isError(size)) return {};
    out.resize(size);
    return out;
}

// A small level as a designer lays it out: the map in maps/, a grid tileset
// whose image size comes only from its PNG header, an external tileset in
// tilesets/, an image collection for tile objects, and a group layer.
// Returns the map's path relative to the scratch folder.
inline std::string writeLevelFixture(const ScratchDir& scratch)
{
    // 54 x 36 with margin 1 and spacing 2 holds 3 x 2 tiles of 16.
    scratch.write("tiles/ground.png", makePng(54, 36));
    scratch.write("tilesets/deco.tsx", R"(<?xml version="1.0" encoding="UTF-8"?>
<tileset version="1.10" name="deco" tilewidth="16" tileheight="16" tilecount="16" columns="4">
 <image source="deco.png" width="64" height="64"/>
 <tile id="2">
  <properties>
   <property name="size" value="{2,3}"/>
   <property name="loop" type="bool" value="true"/>
  </properties>
 </tile>
</tileset>
)");
    scratch.write("maps/level.tmx", R"(<?xml version="1.0" encoding="UTF-8"?>
<map version="1.10" orientation="orthogonal" renderorder="right-down" width="4" height="3"
     tilewidth="16" tileheight="16" infinite="0">
 <properties>
  <property name="icon" value="art/icon.png"/>
  <property name="dark" type="bool" value="false"/>
 </properties>
 <tileset firstgid="1" name="ground" tilewidth="16" tileheight="16" spacing="2" margin="1">
  <image source="../tiles/ground.png"/>
  <tile id="4"><properties><property name="kind" value="stone"/></properties></tile>
 </tileset>
 <tileset firstgid="7" source="../tilesets/deco.tsx"/>
 <tileset firstgid="23" name="objects" tilewidth="64" tileheight="96" tilecount="2" columns="0">
  <grid orientation="orthogonal" width="1" height="1"/>
  <tile id="0"><image width="48" height="96" source="../objects/door.png"/></tile>
  <tile id="3"><image width="64" height="32" source="../objects/lever.png"/></tile>
 </tileset>
 <layer id="1" name="terrain" width="4" height="3">
  <data encoding="csv">
0,0,0,0,
5,0,0,2147483653,
1,2,3,4
</data>
 </layer>
 <group id="4" name="scenery" offsetx="8" offsety="4" opacity="0.5">
  <layer id="2" name="decoration" width="4" height="3" visible="0" offsetx="2">
   <properties><property name="depth" type="int" value="3"/></properties>
   <data encoding="csv">0,0,0,0,0,9,0,0,0,0,0,0</data>
  </layer>
 </group>
 <objectgroup id="3" name="trigger">
  <object id="5" name="door" gid="23" x="16" y="48"/>
 </objectgroup>
</map>
)");
    return "maps/level.tmx";
}

} // namespace pw::test
