// The map reader against maps as the editor saves them: every layer encoding
// gives the same cells, tilesets (embedded, external, image collections) land
// where their files are, and any map that cannot be trusted is refused whole
// with one line naming it.
#include "engine/tmx/TMXMapInfo.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/base/ReleasePool.h"
#include "engine/platform/FileUtils.h"
#include "engine/tmx/TMXTestMaps.h"

namespace pw {
namespace {

using namespace pw::test;

// Gids 1 to 4 cover a 2 x 2 grid of 32 pixel tiles. The picture's size, the column count and the
// tile count are all stated, so tests can use this tileset without writing a ground.png to disk.
const std::string kGroundTileset =
    R"(<tileset firstgid="1" name="ground" tilewidth="32" tileheight="32" tilecount="4" columns="2">
        <image source="ground.png" width="64" height="64"/></tileset>)";

// Row 0 is the top row; one cell carries the horizontal flip bit.
const std::vector<std::uint32_t> kCells = {1, 2, 0, 3, 0x80000002u, 4};

// The layer is fixed at 3 x 2, so a payload is good when it decodes to exactly 6 cells. The tests
// of short and long data rely on that number.
std::string layerWith(const std::string& data)
{
    return "<layer id=\"1\" name=\"terrain\" width=\"3\" height=\"2\">" + data + "</layer>";
}

// An empty compression leaves the attribute out altogether rather than writing an empty one, which
// is how the plain base64 case is made.
std::string base64Data(const std::string& compression, const std::vector<unsigned char>& payload)
{
    const std::string attribute = compression.empty() ? "" : " compression=\"" + compression + "\"";
    // Padded with the newlines and indentation the editor writes.
    return "<data encoding=\"base64\"" + attribute + ">\n   " + base64Of(payload) + "\n  </data>";
}

// Captures what the reader logs while the callable runs.
template <typename F>
std::string loggedBy(F&& run)
{
    // The log level is shared by the whole program. Fixing it at Warning keeps the line counts
    // from depending on the level in force before, and the old level goes back once the captured
    // text is read.
    const LogLevel saved = getLogLevel();
    setLogLevel(LogLevel::Warning);
    ::testing::internal::CaptureStderr();
    // What the callable makes must leave it through a captured reference, because only the log
    // text is returned. Calls must not be nested: GoogleTest allows one stderr capture at a time.
    run();
    std::string text = ::testing::internal::GetCapturedStderr();
    setLogLevel(saved);
    return text;
}

// Changes the first match only. The text must contain what is looked for: otherwise find gives
// npos and replace throws std::out_of_range, so a case whose wording has drifted from the test map
// fails loudly instead of testing an unchanged map.
std::string replaced(std::string text, const std::string& from, const std::string& to)
{
    text.replace(text.find(from), from.size(), to);
    return text;
}

// Counts newline characters, so a message with a line break inside it counts as two lines, and
// text without a final newline misses its last line.
std::size_t lineCount(const std::string& text)
{
    return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
}

// Gives each test its own scratch folder as the only search path, so that names resolve to files
// the test wrote itself. The search paths belong to a singleton that outlives the test, hence the
// saving and restoring around it.
class TMXMapInfoTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(scratch.isValid());
        savedSearchPaths = FileUtils::getInstance().getSearchPaths();
        FileUtils::getInstance().setSearchPaths({scratch.path()});
    }
    void TearDown() override
    {
        // The readers hand back raw pointers that the tests do not release themselves. The pool is
        // emptied only here, after the body, so a map stays usable to the end of its test.
        ReleasePool::getInstance().clear();
        FileUtils::getInstance().setSearchPaths(savedSearchPaths);
    }

    ScratchDir scratch;
    std::vector<std::string> savedSearchPaths;
};

TEST_F(TMXMapInfoTest, EveryEncodingGivesTheSameCells)
{
    // Four bytes per cell, so 24 bytes for the 6 cells. The four base64 cases pack these same
    // bytes, which leaves the packing as the only difference between them.
    const auto bytes = gidBytes(kCells);
    // The text forms spell the flipped cell as 2147483650, which is 0x80000002 in decimal. In the
    // xml form a tile element without a gid stands for an empty cell, 0.
    const struct {
        const char* name;
        std::string data;
    } cases[] = {
        {"csv", "<data encoding=\"csv\">\n1,2,0,\n3,2147483650,4\n</data>"},
        {"base64", base64Data("", bytes)},
        {"base64 zlib", base64Data("zlib", zlibOf(bytes))},
        {"base64 gzip", base64Data("gzip", gzipOf(bytes))},
        {"base64 zstd", base64Data("zstd", zstdOf(bytes))},
        {"xml", "<data><tile gid=\"1\"/><tile gid=\"2\"/><tile/><tile gid=\"3\"/><tile gid=\"2147483650\"/>"
                "<tile gid=\"4\"/></data>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TMXMapInfo* map = TMXMapInfo::createWithXML(tmxMap(kGroundTileset + layerWith(c.data)), "");
        ASSERT_NE(map, nullptr);
        TMXLayerInfo* terrain = map->getLayer("terrain");
        ASSERT_NE(terrain, nullptr);
        EXPECT_EQ(terrain->getGIDs(), kCells);
        // Column 1 of row 1 is index 1 * 3 + 1 = 4, the flipped cell. The raw value keeps its flip
        // bit.
        EXPECT_EQ(terrain->getRawGIDAt(1, 1), 0x80000002u);
        // Without a check on the column, index 0 * 3 + 3 = 3 would quietly give the first cell of
        // the next row, gid 3.
        EXPECT_EQ(terrain->getRawGIDAt(3, 0), 0u); // outside the layer
    }
}

TEST_F(TMXMapInfoTest, ReadsALevelWithAllKindsOfTilesets)
{
    const std::string file = writeLevelFixture(scratch);
    TMXMapInfo* map = TMXMapInfo::create(file);
    ASSERT_NE(map, nullptr);
    // A map loaded by a relative name reports the full path it was found at. The scratch path ends
    // in a separator, so plain concatenation is enough.
    EXPECT_EQ(map->getSourceName(), scratch.path() + file);
    EXPECT_EQ(map->getMapSize(), Size(4, 3));
    EXPECT_EQ(map->getTileSize(), Size(16, 16));
    EXPECT_EQ(map->getProperties().at("icon").asString(), "art/icon.png");
    EXPECT_EQ(map->getProperties().at("dark").asString(), "0");

    const auto& tilesets = map->getTilesets();
    // Fatal on purpose: the lines below index the list up to 2 and would read past its end if a
    // tileset were missing.
    ASSERT_EQ(tilesets.size(), 3u);

    // The grid tileset: size from the PNG header, grid derived from margin and spacing.
    const TMXTilesetInfo& ground = *tilesets[0];
    EXPECT_EQ(ground.getName(), "ground");
    EXPECT_EQ(ground.getImageSource(), scratch.path() + "tiles/ground.png");
    EXPECT_EQ(ground.getImageSize(), Size(54, 36));
    // With 16 pixel tiles, a margin of 1 and a spacing of 2, each step is 18 pixels. Across, (54 -
    // 2 * 1 + 2) / 18 = 3 columns; down, (36 - 2 * 1 + 2) / 18 = 2 rows, hence 6 tiles.
    EXPECT_EQ(ground.getColumns(), 3);
    EXPECT_EQ(ground.getTileCount(), 6);
    EXPECT_EQ(ground.getRectForGID(1), Rect(1, 1, 16, 16));
    // Gid 5 is local tile 4, in row 4 / 3 = 1 and column 4 % 3 = 1, so both x and y are 1 + 1 * 18
    // = 19.
    EXPECT_EQ(ground.getRectForGID(5), Rect(19, 19, 16, 16)); // column 1 of the second row
    EXPECT_EQ(ground.getRectForGID(7), Rect::ZERO);            // the next tileset's first tile
    EXPECT_EQ(ground.getPropertiesForGID(5).at("kind").asString(), "stone");

    // The external tileset: everything but the first gid from the .tsx, its
    // image relative to the .tsx.
    const TMXTilesetInfo& deco = *tilesets[1];
    EXPECT_EQ(deco.getName(), "deco");
    EXPECT_EQ(deco.getFirstGid(), 7u);
    EXPECT_EQ(deco.getExternalSource(), scratch.path() + "tilesets/deco.tsx");
    EXPECT_EQ(deco.getImageSource(), scratch.path() + "tilesets/deco.png");
    // Local tile 9 - 7 = 2, in a sheet without margin or spacing: x = 2 * 16 = 32.
    EXPECT_EQ(deco.getRectForGID(9), Rect(32, 0, 16, 16));
    const VariantMap& anchor = map->getPropertiesForGID(9);
    EXPECT_EQ(anchor.at("size").asString(), "{2,3}");
    EXPECT_EQ(anchor.at("loop").asString(), "1");
    // A tile without properties gives an empty map, so callers can look a gid up without first
    // asking whether it has any.
    EXPECT_TRUE(map->getPropertiesForGID(8).empty());

    // The image collection: one picture per tile, ids may be sparse.
    const TMXTilesetInfo& objects = *tilesets[2];
    EXPECT_TRUE(objects.isImageCollection());
    EXPECT_EQ(objects.getImageSourceForGID(23), scratch.path() + "objects/door.png");
    EXPECT_EQ(objects.getImageSourceForGID(26), scratch.path() + "objects/lever.png");
    // Each tile of a collection is a whole picture, so its rectangle starts at the origin and has
    // the picture's own size rather than a shared tile size.
    EXPECT_EQ(objects.getRectForGID(26), Rect(0, 0, 64, 32));
    EXPECT_EQ(objects.getTileSizeForGID(23), Size(48, 96));
    // The collection starts at gid 23 and holds local tiles 0 and 3. Gid 24 falls in the gap
    // between them, and a gap belongs to no tileset even though gids on both sides do.
    EXPECT_EQ(map->getTilesetForGID(24), nullptr);
    // The flip bit has to be masked off before the search; left in, the number would be far beyond
    // every tileset's range.
    EXPECT_EQ(map->getTilesetForGID(26 | kTMXFlipVertical), &objects);
    // The last gid before the collection: a range ends right where the next tileset's first gid
    // begins.
    EXPECT_EQ(map->getTilesetForGID(22), &deco);

    // Group layers are flattened; their offset, opacity and visibility pass down.
    ASSERT_EQ(map->getLayers().size(), 2u);
    EXPECT_EQ(map->getLayers()[0]->getName(), "terrain");
    const TMXLayerInfo* decoration = map->getLayer("decoration");
    ASSERT_NE(decoration, nullptr);
    EXPECT_EQ(decoration->getOffset(), Vec2(10, -4));
    EXPECT_FLOAT_EQ(decoration->getOpacity(), 0.5f);
    EXPECT_FALSE(decoration->isVisible());
    EXPECT_EQ(decoration->getProperties().at("depth").asString(), "3");
    ASSERT_NE(map->getObjectGroup("trigger"), nullptr);
    EXPECT_EQ(map->getObjectGroup("character"), nullptr);
}

TEST_F(TMXMapInfoTest, MapsThatCannotBeTrustedAreRefusedWithOneLine)
{
    const std::string csvLayer = layerWith("<data encoding=\"csv\">1,2,0,3,2147483650,4</data>");
    const std::string goodMap = tmxMap(kGroundTileset + csvLayer);
    const auto bytes = gidBytes(kCells);
    auto shorter = bytes;
    // One cell fewer: 20 bytes, or 5 cells, for a layer of 6.
    shorter.resize(bytes.size() - 4);
    auto longer = bytes;
    // One cell more: gid 1 as four little-endian bytes, which makes 7 cells. The surplus must
    // refuse the map, not be dropped.
    longer.insert(longer.end(), {1, 0, 0, 0});
    const auto zlibBytes = zlibOf(bytes);
    // Half a stream still begins with a proper zlib header, so the fault shows only while
    // inflating.
    const std::vector<unsigned char> cutZlib(zlibBytes.begin(), zlibBytes.begin() + zlibBytes.size() / 2);

    // Sizes and gids are picked where narrow arithmetic would hide the fault: 65536 x 65536 is
    // 2^32, which wraps to 0 cells in 32 bits, and gid 4294967296 would wrap to 0, an empty cell.
    // Many cases have no tileset for their gids, so the count of one line also requires that no
    // stray gid is reported beside the refusal.
    const struct {
        const char* name;
        std::string xml;
    } cases[] = {
        {"empty text", ""},
        {"not XML", "\x89PNG\r\n\x1a\n garbage"},
        {"truncated", goodMap.substr(0, goodMap.size() / 2)},
        {"not a map", "<tileset firstgid=\"1\"/>"},
        {"isometric", replaced(goodMap, "orthogonal", "isometric")},
        {"infinite", replaced(goodMap, "infinite=\"0\"", "infinite=\"1\"")},
        {"chunked data", tmxMap("<layer name=\"terrain\" width=\"3\" height=\"2\"><data encoding=\"csv\">"
                                "<chunk x=\"0\" y=\"0\" width=\"3\" height=\"2\">1,2,0,3,4,4</chunk></data></layer>")},
        {"bad base64", tmxMap(layerWith("<data encoding=\"base64\">AQAAAAIA*AAAAAAA</data>"))},
        {"short base64", tmxMap(layerWith(base64Data("", shorter)))},
        {"long base64", tmxMap(layerWith(base64Data("", longer)))},
        {"long zlib", tmxMap(layerWith(base64Data("zlib", zlibOf(longer))))},
        {"cut zlib", tmxMap(layerWith(base64Data("zlib", cutZlib)))},
        {"gzip claimed, plain given", tmxMap(layerWith(base64Data("gzip", bytes)))},
        {"cut zstd", tmxMap(layerWith("<data encoding=\"base64\" compression=\"zstd\">KLUv/SAYwQAA</data>"))},
        {"long zstd", tmxMap(layerWith(base64Data("zstd", zstdOf(longer))))},
        {"short csv", tmxMap(layerWith("<data encoding=\"csv\">1,2,0,3,4</data>"))},
        {"csv with a word", tmxMap(layerWith("<data encoding=\"csv\">1,2,x,3,4,4</data>"))},
        {"csv past 32 bits", tmxMap(layerWith("<data encoding=\"csv\">1,2,0,3,4294967296,4</data>"))},
        {"negative gid",
         tmxMap(layerWith("<data><tile gid=\"1\"/><tile gid=\"-2\"/><tile/><tile/><tile/><tile/></data>"))},
        {"too many xml tiles", tmxMap(layerWith("<data><tile/><tile/><tile/><tile/><tile/><tile/><tile/></data>"))},
        {"layer without data", tmxMap("<layer name=\"terrain\" width=\"3\" height=\"2\"/>")},
        {"unknown encoding", tmxMap(layerWith("<data encoding=\"hex\">00</data>"))},
        {"zero width", tmxMap(csvLayer, 0, 2)},
        {"negative height", tmxMap(csvLayer, 3, -2)},
        {"zero tile size", tmxMap(csvLayer, 3, 2, 0)},
        {"100000 x 100000", tmxMap(csvLayer, 100000, 100000)},
        {"huge layer", tmxMap("<layer name=\"terrain\" width=\"65536\" height=\"65536\">"
                              "<data encoding=\"csv\">1</data></layer>")},
        {"negative layer", tmxMap("<layer name=\"terrain\" width=\"-3\" height=\"2\">"
                                  "<data encoding=\"csv\"></data></layer>")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TMXMapInfo* map = nullptr;
        // Text has no file name of its own, so the folder passed in is what the log line must
        // contain to tell the reader which map was refused.
        const std::string log = loggedBy([&] { map = TMXMapInfo::createWithXML(c.xml, "levels/"); });
        EXPECT_EQ(map, nullptr);
        EXPECT_EQ(lineCount(log), 1u) << log;
        EXPECT_NE(log.find("levels/"), std::string::npos) << log;
    }
    // The control: the unedited map is accepted, so the cases cut or altered from it are refused
    // for their edit and not for something they share.
    EXPECT_NE(TMXMapInfo::createWithXML(goodMap, "levels/"), nullptr);
}

TEST_F(TMXMapInfoTest, BadMapFilesAreNamedInTheirOneLine)
{
    const std::string good = tmxMap(kGroundTileset + layerWith("<data encoding=\"csv\">1,2,0,3,4,4</data>"));
    // The cut takes closing tags off the end. The cells are all still there, but the XML is not
    // well-formed, and the map must not be read as far as it goes.
    scratch.write("map/truncated.tmx", good.substr(0, good.size() - 20));
    scratch.write("map/hexagonal.tmx", replaced(good, "orthogonal", "hexagonal"));
    // The missing map is the one that is not written above. Failing to find a file has to give the
    // same result as failing to read it: null and one line with the name.
    for (const char* file : {"map/missing.tmx", "map/truncated.tmx", "map/hexagonal.tmx"}) {
        SCOPED_TRACE(file);
        TMXMapInfo* map = nullptr;
        const std::string log = loggedBy([&] { map = TMXMapInfo::create(file); });
        EXPECT_EQ(map, nullptr);
        EXPECT_EQ(lineCount(log), 1u) << log;
        EXPECT_NE(log.find(file), std::string::npos) << log;
    }
}

// Faults that leave the map usable are logged and read as "nothing there".
TEST_F(TMXMapInfoTest, SmallFaultsReadAsNothing)
{
    // Four faults in one map: an external tileset that does not exist, a picture that does not
    // exist and has no stated size, a picture outside the permitted folders, and a tileset without
    // a first gid. The layer uses a gid from each of the first three, then two that no tileset
    // covers, 10 and 536870911.
    const std::string xml = tmxMap(R"(
        <tileset firstgid="1" source="gone.tsx"/>
        <tileset firstgid="5" name="lost" tilewidth="32" tileheight="32"><image source="lost.png"/></tileset>
        <tileset firstgid="9" name="elsewhere" tilewidth="32" tileheight="32" tilecount="1" columns="1">
          <image source="/home/someone/tiles.png" width="32" height="32"/></tileset>
        <tileset name="no first gid" tilewidth="32" tileheight="32"/>
        <layer name="terrain" width="3" height="2"><data encoding="csv">1,5,9,10,0,536870911</data></layer>)");
    TMXMapInfo* map = nullptr;
    const std::string log = loggedBy([&] { map = TMXMapInfo::createWithXML(xml, scratch.path()); });
    ASSERT_NE(map, nullptr);
    EXPECT_NE(log.find("gone.tsx"), std::string::npos);
    EXPECT_NE(log.find("lost.png"), std::string::npos);
    EXPECT_NE(log.find("/home/someone/tiles.png"), std::string::npos);
    EXPECT_NE(log.find("gid 10"), std::string::npos); // the first stray gid, named once

    // Three of the four: the tileset without a first gid is dropped, since no cell could refer to
    // it.
    ASSERT_EQ(map->getTilesets().size(), 3u);
    // The missing .tsx still holds its gids, so the next tileset's stay right.
    EXPECT_EQ(map->getTilesetForGID(4), map->getTilesets()[0].get());
    EXPECT_EQ(map->getTilesetForGID(5)->getName(), "lost");
    // The size would have to come from the picture's header. With no file to read it stays zero,
    // while the tileset itself keeps its place and its gid.
    EXPECT_EQ(map->getTilesetForGID(5)->getImageSize(), Size::ZERO);
    // Refusing a path empties the source instead of keeping the bad name, so nothing later can
    // open it.
    EXPECT_EQ(map->getTilesetForGID(9)->getImageSource(), "");
    EXPECT_EQ(map->getTilesetForGID(10), nullptr);
    EXPECT_EQ(map->getTilesetForGID(536870911), nullptr);
    // Index 1 * 3 + 2 = 5. Stray gids stay in the layer as written; it is the tileset lookup that
    // gives nothing for them.
    EXPECT_EQ(map->getLayer("terrain")->getRawGIDAt(2, 1), 536870911u);
}

} // namespace
} // namespace pw

namespace pw {
namespace {

// The editor's "../tiles/x.png" works inside the assets, but a map cannot point
// the game at files elsewhere on the machine.
TEST(TMXMapPaths, ImagesMayClimbOnlyWithinTheAssets)
{
    // No fixture here, so the shared search paths are saved and put back by hand. The checks in
    // between are EXPECT, not ASSERT: a fatal one would return early and leave the changed paths
    // to the tests that follow.
    const std::vector<std::string> saved = FileUtils::getInstance().getSearchPaths();
    FileUtils::getInstance().setSearchPaths({"/game/assets/"});
    auto imageOf = [](const std::string& source) {
        std::string xml = test::tmxMap(R"(<tileset firstgid="1" name="t" tilewidth="32" tileheight="32" tilecount="4" columns="2">
            <image source=")" + source + R"(" width="64" height="64"/></tileset>)");
        TMXMapInfo* map = TMXMapInfo::createWithXML(xml, "/game/assets/map/");
        // A refused image gives an empty string, so a missing map or tileset needs a different
        // answer; otherwise the checks for "" would pass when the whole map had failed.
        return map && !map->getTilesets().empty() ? map->getTilesets()[0]->getImageSource() : std::string("<no map>");
    };
    EXPECT_EQ(imageOf("tiles.png"), "/game/assets/map/tiles.png");
    EXPECT_EQ(imageOf("../tiles/ground.png"), "/game/assets/tiles/ground.png");
    // The base folder is three levels deep, so four steps up pass the root. The map is still read;
    // only its image is emptied.
    EXPECT_EQ(imageOf("../../../../etc/passwd"), "");
    EXPECT_EQ(imageOf("/etc/passwd"), "");
    FileUtils::getInstance().setSearchPaths(saved);
    ReleasePool::getInstance().clear();
}

} // namespace
} // namespace pw

namespace pw {
namespace {

using namespace pw::test;

// A level maker keeps maps, tilesets and templates side by side in a project
// folder anywhere on the machine: names may climb to the folder above the
// map's, no further.
TEST(TMXMapPaths, ImagesMayLieInTheFolderAboveTheMap)
{
    const std::vector<std::string> saved = FileUtils::getInstance().getSearchPaths();
    FileUtils::getInstance().setSearchPaths({"/game/assets/"});
    auto imageOf = [](const std::string& source) {
        std::string xml = tmxMap(R"(<tileset firstgid="1" name="t" tilewidth="32" tileheight="32" tilecount="4" columns="2">
            <image source=")" + source + R"(" width="64" height="64"/></tileset>)");
        // The map's folder lies outside the search path, so the assets rule cannot be what lets
        // the first image through.
        TMXMapInfo* map = TMXMapInfo::createWithXML(xml, "/home/maker/project/maps/");
        return map && !map->getTilesets().empty() ? map->getTilesets()[0]->getImageSource() : std::string("<no map>");
    };
    EXPECT_EQ(imageOf("../tiles/ground.png"), "/home/maker/project/tiles/ground.png");
    // Two steps up from maps/ lead to /home/maker/other/, beside the project and so beyond the one
    // folder allowed.
    EXPECT_EQ(imageOf("../../other/ground.png"), "");
    FileUtils::getInstance().setSearchPaths(saved);
    ReleasePool::getInstance().clear();
}

// Lays out a small project of tilesets, templates and maps in sibling folders. The tests supply
// only the map's own tilesets and objects, through readMap.
class TMXTemplateTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(scratch.isValid());
        savedSearchPaths = FileUtils::getInstance().getSearchPaths();
        FileUtils::getInstance().setSearchPaths({scratch.path() + "assets/"});
        // The project lies outside the assets: only the folder rule lets the
        // map reach its tilesets and templates one folder up.
        scratch.write("project/tilesets/objects.tsx", R"(<?xml version="1.0" encoding="UTF-8"?>
<tileset version="1.10" name="objects" tilewidth="64" tileheight="128" tilecount="2" columns="0">
 <tile id="0"><image width="64" height="128" source="door.png"/></tile>
 <tile id="1"><image width="48" height="48" source="piece.png"/></tile>
</tileset>
)");
        // Gid 2 counts in the template's own numbering, where the tileset starts at 1, so it means
        // local tile 1, piece.png. A map that gives the same tileset another first gid has to
        // renumber it.
        scratch.write("project/templates/piece.tx", R"(<?xml version="1.0" encoding="UTF-8"?>
<template>
 <tileset firstgid="1" source="../tilesets/objects.tsx"/>
 <object name="item" type="item" gid="2" width="48" height="48">
  <properties>
   <property name="ItemType" type="int" value="7"/>
   <property name="pieces" type="int" value="1"/>
  </properties>
 </object>
</template>
)");
        // No tileset and no gid: a plain rectangle, the counterpart to the tile object above. The
        // two have their y worked out differently.
        scratch.write("project/templates/hero.tx", R"(<?xml version="1.0" encoding="UTF-8"?>
<template>
 <object name="hero" width="40" height="92"><properties><property name="name" value="hero"/></properties></object>
</template>
)");
    }
    void TearDown() override
    {
        ReleasePool::getInstance().clear();
        FileUtils::getInstance().setSearchPaths(savedSearchPaths);
    }

    // Writes the same level.tmx on every call, replacing the one before. The map is 3 rows of 64,
    // so 192 high, the number from which the expected y values are taken.
    TMXMapInfo* readMap(const std::string& tilesets, const std::string& objects)
    {
        const std::string path = scratch.write(
            "project/maps/level.tmx",
            tmxMap(tilesets + "<objectgroup id=\"2\" name=\"trigger\">" + objects + "</objectgroup>", 4, 3, 64));
        return TMXMapInfo::create(path);
    }

    ScratchDir scratch;
    std::vector<std::string> savedSearchPaths;
};

TEST_F(TMXTemplateTest, InstancesTakeTheTemplateAndOverrideItPieceByPiece)
{
    const std::string ground = R"(<tileset firstgid="1" name="ground" tilewidth="64" tileheight="64" tilecount="2" columns="2">
        <image source="../tiles/ground.png" width="128" height="64"/></tileset>)";
    // The map numbers the shared tileset from 3. The four objects are a bare instance, one that
    // overrides its name and a property, one with its own flipped gid (0x80000000 + 3), and one
    // from the template without a tile.
    TMXMapInfo* map = readMap(ground + R"(<tileset firstgid="3" source="../tilesets/objects.tsx"/>)",
                              R"(<object id="1" template="../templates/piece.tx" x="64" y="192"/>
                                 <object id="2" template="../templates/piece.tx" name="second" x="128" y="192">
                                  <properties><property name="pieces" type="int" value="2"/></properties>
                                 </object>
                                 <object id="3" template="../templates/piece.tx" gid="2147483651" x="0" y="192"/>
                                 <object id="4" template="../templates/hero.tx" x="10" y="8"/>)");
    ASSERT_NE(map, nullptr);
    const VariantVector& objects = map->getObjectGroup("trigger")->getObjects();
    ASSERT_EQ(objects.size(), 4u);
    const VariantMap& first = objects[0].asValueMap();
    // Template tile 2 is the tileset's second tile: gid 4 in the map's numbering.
    EXPECT_EQ(first.at("gid").asString(), "4");
    EXPECT_EQ(first.at("name").asString(), "item");
    EXPECT_EQ(first.at("type").asString(), "item");
    EXPECT_EQ(first.at("ItemType").asString(), "7");
    EXPECT_EQ(first.at("pieces").asString(), "1");
    // The position comes from the instance, the rest from the template. The file measures y
    // downwards from the top, but the value read measures it upwards from the bottom of the map.
    EXPECT_EQ(first.at("x").asString(), "64");
    EXPECT_EQ(first.at("y").asString(), "0"); // tile object: 192 - 192
    EXPECT_EQ(first.at("width").asString(), "48");
    const VariantMap& second = objects[1].asValueMap();
    EXPECT_EQ(second.at("name").asString(), "second");
    EXPECT_EQ(second.at("pieces").asString(), "2");
    // Properties are merged one by one: overriding pieces must not throw away the template's other
    // property.
    EXPECT_EQ(second.at("ItemType").asString(), "7");
    // An instance's own tile (flipped door, gid 3) is already the map's.
    EXPECT_EQ(objects[2].asValueMap().at("gid").asString(), "2147483651");
    const VariantMap& hero = objects[3].asValueMap();
    EXPECT_EQ(hero.at("name").asString(), "hero");
    EXPECT_EQ(hero.at("height").asString(), "92");
    EXPECT_EQ(hero.at("y").asString(), "92"); // rectangle: 192 - (8 + 92)
    // The key is absent, not 0, so its presence can tell a tile object from a rectangle.
    EXPECT_EQ(hero.count("gid"), 0u);
}

// The map knows only gids 1 and 2. The template's tileset is appended at the first free gid, 3, so
// gids already used in the map keep their meaning, and the piece becomes 3 + (2 - 1) = 4.
TEST_F(TMXTemplateTest, ATemplatesTilesetTheMapLacksJoinsAfterTheOthers)
{
    TMXMapInfo* map = readMap(R"(<tileset firstgid="1" name="ground" tilewidth="64" tileheight="64" tilecount="2" columns="2">
        <image source="../tiles/ground.png" width="128" height="64"/></tileset>)",
                              R"(<object id="1" template="../templates/piece.tx" x="64" y="192"/>)");
    ASSERT_NE(map, nullptr);
    ASSERT_EQ(map->getTilesets().size(), 2u);
    EXPECT_EQ(map->getTilesets()[1]->getFirstGid(), 3u);
    const VariantMap& piece = map->getObjectGroup("trigger")->getObjects()[0].asValueMap();
    EXPECT_EQ(piece.at("gid").asString(), "4");
    // The picture is found relative to the .tsx, though the tileset was reached from the map by
    // way of the template.
    EXPECT_EQ(map->getTilesetForGID(4)->getImageSourceForGID(4), scratch.path() + "project/tilesets/piece.png");
}

TEST_F(TMXTemplateTest, AnUnusableTemplateLeavesWhatTheMapSaysAndIsNamedOnce)
{
    scratch.write("project/templates/broken.tx", "<template><object name=\"x\"");
    scratch.write("project/templates/empty.tx", "<template/>");
    // One template for each way to fail: not there, cut off inside a tag, without an object, and
    // named by a path that climbs past the folder above the map.
    const struct {
        const char* file;
        const char* logged;
    } cases[] = {
        {"../templates/missing.tx", "not found"},
        {"../templates/broken.tx", "not well-formed"},
        {"../templates/empty.tx", "no <object>"},
        {"../../../elsewhere.tx", "not a usable name"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string object = std::string("<object id=\"1\" template=\"") + c.file + "\" name=\"own\" x=\"1\" y=\"2\"/>";
        TMXMapInfo* map = nullptr;
        // The baseline: how many lines one bad object logs. Comparing with it avoids fixing a
        // number that other messages could change.
        const std::string once = loggedBy([&] { readMap("", object); });
        // The same template is named again here although the run before already logged it, so the
        // rule of naming it once holds for each map read, not for the whole program.
        const std::string log = loggedBy([&] { map = readMap("", object + object); });
        ASSERT_NE(map, nullptr);
        const VariantVector& objects = map->getObjectGroup("trigger")->getObjects();
        ASSERT_EQ(objects.size(), 2u);
        EXPECT_EQ(objects[1].asValueMap().at("name").asString(), "own");
        // Without the template there is no height to add, so y is 192 - (2 + 0) = 190. The
        // instance is still placed by what the map says.
        EXPECT_EQ(objects[1].asValueMap().at("y").asString(), "190");
        EXPECT_NE(log.find(c.logged), std::string::npos) << log;
        EXPECT_EQ(lineCount(log), lineCount(once)) << log; // the second object adds no line
    }
}

} // namespace
} // namespace pw
