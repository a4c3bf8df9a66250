// The map node and its layer nodes as the game's map parser uses them: layers
// as named children, cells read from the top row with their flip bits, and the
// picture of a cell's tile.
#include "engine/tmx/TMXTiledMap.h"

#include <gtest/gtest.h>

#include "engine/base/ReleasePool.h"
#include "engine/platform/FileUtils.h"
#include "engine/tmx/TMXTestMaps.h"

namespace pw {
namespace {

using namespace pw::test;

// Loads the shared level fixture into a map node before each test, with the scratch folder as the
// only search path.
class TMXTiledMapTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(scratch.isValid());
        savedSearchPaths = FileUtils::getInstance().getSearchPaths();
        FileUtils::getInstance().setSearchPaths({scratch.path()});
        // The fixture returns a relative path, so the search path has to be set before this call.
        map = TMXTiledMap::create(writeLevelFixture(scratch));
        ASSERT_NE(map, nullptr);
    }
    void TearDown() override
    {
        ReleasePool::getInstance().clear();
        FileUtils::getInstance().setSearchPaths(savedSearchPaths);
    }

    ScratchDir scratch;
    std::vector<std::string> savedSearchPaths;
    // A plain pointer that the tests never release. It is good only until TearDown empties the
    // pool.
    TMXTiledMap* map = nullptr;
};

TEST_F(TMXTiledMapTest, LayersAreNamedChildrenInFileOrder)
{
    EXPECT_EQ(map->getMapSize(), Size(4, 3));
    EXPECT_EQ(map->getTileSize(), Size(16, 16));
    // 4 x 3 cells of 16 points each.
    EXPECT_EQ(map->getContentSize(), Size(64, 48));
    EXPECT_EQ(map->getProperties().at("icon").asString(), "art/icon.png");

    // Only the two tile layers become children. The group is flattened away and the object group
    // gets no node.
    ASSERT_EQ(map->getChildrenCount(), 2u);
    TMXLayer* terrain = map->getLayer("terrain");
    TMXLayer* decoration = map->getLayer("decoration");
    ASSERT_NE(terrain, nullptr);
    ASSERT_NE(decoration, nullptr);
    EXPECT_EQ(map->getChildByName("terrain"), terrain);
    EXPECT_LT(terrain->getLocalZOrder(), decoration->getLocalZOrder());
    EXPECT_EQ(terrain->getLayerSize(), Size(4, 3));
    EXPECT_EQ(terrain->getContentSize(), Size(64, 48));
    // The group's offset, opacity and visibility reach the layer node.
    EXPECT_EQ(decoration->getPosition(), Vec2(10, -4));
    // Half of 255 is 127.5, which is rounded up to 128.
    EXPECT_EQ(decoration->getOpacity(), 128);
    EXPECT_FALSE(decoration->isVisible());
    EXPECT_EQ(decoration->getProperties().at("depth").asString(), "3");
    // Layer names are matched with their case.
    EXPECT_EQ(map->getLayer("Terrain"), nullptr);
}

TEST_F(TMXTiledMapTest, CellsReadFromTheTopRowWithTheirFlipBits)
{
    TMXLayer* terrain = map->getLayer("terrain");
    ASSERT_NE(terrain, nullptr);
    EXPECT_EQ(terrain->getTileGIDAt(0, 0), 0u); // the top row is empty
    EXPECT_EQ(terrain->getTileGIDAt(0, 1), 5u);
    EXPECT_EQ(terrain->getTileGIDAt(3, 2), 4u);
    // Starts from a value no call should leave behind, so the checks below prove that flags is
    // written each time.
    std::uint32_t flags = 123;
    // The file stores 2147483653, which is 0x80000005: the horizontal flip over gid 5.
    EXPECT_EQ(terrain->getTileGIDAt(3, 1, flags), 5u);
    EXPECT_EQ(flags, kTMXFlipHorizontal);
    EXPECT_EQ(terrain->getTileGIDAt(0, 1, flags), 5u);
    EXPECT_EQ(flags, 0u);
    // Each pair lies one step past a different edge of the 4 x 3 layer. Such cells read as empty,
    // with no flags.
    for (auto [column, row] : {std::pair{-1, 0}, {4, 0}, {0, -1}, {0, 3}}) {
        EXPECT_EQ(terrain->getTileGIDAt(column, row, flags), 0u);
        EXPECT_EQ(flags, 0u);
    }

    // Bits 31 and 30 set over gid 2: both flips, and the gid below them.
    const std::uint32_t raw = 0xC0000002u;
    EXPECT_EQ(tmxGidOf(raw), 2u);
    EXPECT_EQ(tmxFlagsOf(raw), kTMXFlipHorizontal | kTMXFlipVertical);
    EXPECT_EQ(tmxFlagsOf(raw) & kTMXFlipDiagonal, 0u);
    // 0x30000007 has bits 29 and 28 set. Bit 29 is taken off as a flip bit, while bit 28 remains.
    EXPECT_EQ(tmxGidOf(0x30000007u), 0x10000007u); // bit 28 stays with the gid
}

TEST_F(TMXTiledMapTest, CellsKnowTheirTilesPicture)
{
    TMXLayer* terrain = map->getLayer("terrain");
    TMXLayer* decoration = map->getLayer("decoration");
    ASSERT_NE(terrain, nullptr);
    ASSERT_NE(decoration, nullptr);
    // The first non-empty cell from the top decides the layer's tileset.
    ASSERT_NE(terrain->getTileset(), nullptr);
    // Terrain's top row is empty, so its first filled cell is the 5 in the second row, one of
    // ground's gids 1 to 6.
    EXPECT_EQ(terrain->getTileset()->getName(), "ground");
    ASSERT_NE(decoration->getTileset(), nullptr);
    EXPECT_EQ(decoration->getTileset()->getName(), "deco");

    std::string image;
    Rect rect;
    // This is the flipped cell. Its flip bit must be removed before the lookup, which then gives
    // the rectangle of plain gid 5.
    ASSERT_TRUE(terrain->getTileTextureAndRect(3, 1, image, rect));
    EXPECT_EQ(image, scratch.path() + "tiles/ground.png");
    EXPECT_EQ(rect, Rect(19, 19, 16, 16));
    ASSERT_TRUE(decoration->getTileTextureAndRect(1, 1, image, rect));
    EXPECT_EQ(image, scratch.path() + "tilesets/deco.png");
    EXPECT_EQ(rect, Rect(32, 0, 16, 16));

    // A failed lookup must leave the caller's image path as it was.
    image = "unchanged";
    EXPECT_FALSE(terrain->getTileTextureAndRect(0, 0, image, rect)); // empty cell
    EXPECT_FALSE(terrain->getTileTextureAndRect(9, 9, image, rect));
    EXPECT_EQ(image, "unchanged");
}

TEST_F(TMXTiledMapTest, TilePropertiesAndObjectGroups)
{
    EXPECT_EQ(map->getPropertiesForGID(9).at("size").asString(), "{2,3}");
    EXPECT_EQ(map->getPropertiesForGID(9 | kTMXFlipDiagonal).at("size").asString(), "{2,3}");
    // Gid 10 is a deco tile without properties and gid 0 is the empty cell. Both give an empty
    // map.
    EXPECT_TRUE(map->getPropertiesForGID(10).empty());
    EXPECT_TRUE(map->getPropertiesForGID(0).empty());

    TMXObjectGroupInfo* triggers = map->getObjectGroup("trigger");
    ASSERT_NE(triggers, nullptr);
    const VariantMap& door = triggers->getObject("door");
    EXPECT_EQ(door.at("gid").asString(), "23");
    // The door object writes no size, so it takes that of its tile's picture, 48 x 96.
    EXPECT_EQ(door.at("width").asString(), "48");
    EXPECT_EQ(door.at("height").asString(), "96");
    // A tile object's y in the file is its bottom edge: 48 down in a map 3 * 16 = 48 high is 0
    // from the bottom.
    EXPECT_EQ(door.at("y").asString(), "0");
    // An unknown object name gives an empty map, while an unknown group gives null.
    EXPECT_TRUE(triggers->getObject("window").empty());
    EXPECT_EQ(map->getObjectGroup("character"), nullptr);
}

TEST_F(TMXTiledMapTest, NoMapNoNode)
{
    EXPECT_EQ(TMXTiledMap::create("map/none.tmx"), nullptr);
    EXPECT_EQ(TMXTiledMap::createWithMapInfo(nullptr), nullptr);
    // Two nodes can be built from one map info. Both refer to the same object, and the second
    // reads its cells just as the first does.
    TMXTiledMap* again = TMXTiledMap::createWithMapInfo(map->getMapInfo());
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->getMapInfo(), map->getMapInfo());
    EXPECT_EQ(again->getLayer("terrain")->getTileGIDAt(3, 2), 4u);
}

} // namespace
} // namespace pw
