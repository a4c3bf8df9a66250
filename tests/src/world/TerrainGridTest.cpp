// The terrain's grid: cells and positions, the reverse cell of the other
// world, the map's ends, areas walked in order, the ground tests and the dump.
#include "world/GameTerrain.h"

#include <gtest/gtest.h>

#include "tests/src/world/TerrainTestWorld.h"
#include "world/BlockTag.h"

namespace pw {
namespace {

class TerrainGridTest : public test::TerrainTestWorld {
protected:
    bool wantsPhysics() const override { return false; }
};

TEST_F(TerrainGridTest, ReverseCellsAndPositionsOnATenBySixMap)
{
    makeWorlds(10, 6);
    const GameTerrain* terrain = blackTerrain();
    struct Case {
        Vec2 coord, reverse;
    };
    for (const Case& c : {Case{{0, 0}, {9, 5}}, Case{{4, 2}, {5, 3}}, Case{{9, 5}, {0, 0}}}) {
        EXPECT_EQ(terrain->convertToReverseCoord(c.coord), c.reverse) << c.coord.x << "," << c.coord.y;
    }
    EXPECT_EQ(terrain->convertToReverseOrigin(Vec2{10, 20}), (Vec2{630, 364}));

    // Truncation toward zero: just left of the map is still column 0.
    struct PosCase {
        Vec2 pos, coord;
    };
    for (const PosCase& c : {PosCase{{-10, 70}, {0, 1}}, PosCase{{639.9f, 5}, {9, 0}}, PosCase{{64, 63.9f}, {1, 0}}}) {
        EXPECT_EQ(terrain->convertPosToCoord(c.pos), c.coord) << c.pos.x << "," << c.pos.y;
    }
    EXPECT_EQ(terrain->convertCoordToPos(Vec2{2, 3}), (Vec2{160, 224}));
    EXPECT_EQ(terrain->convertCoordToIndex(Vec2{4, 2}), 24);
    EXPECT_EQ(terrain->convertIndexToCoord(24), (Vec2{4, 2}));
    EXPECT_EQ(terrain->getBlockCornerPos(Vec2{0, 0}, Direction::RightUp), (Vec2{64, 64}));
}

TEST_F(TerrainGridTest, MapEndsAreInclusiveForPositionsAndExclusiveForCells)
{
    makeWorlds(10, 6);
    const GameTerrain* terrain = blackTerrain();
    EXPECT_TRUE(terrain->isPosInMap(Vec2{640, 384}));
    EXPECT_TRUE(terrain->isPosInMap(Vec2{0, 0}));
    EXPECT_FALSE(terrain->isPosInMap(Vec2{640.5f, 10}));
    EXPECT_FALSE(terrain->isPosInMap(Vec2{10, -0.5f}));

    EXPECT_TRUE(terrain->isInMap(Vec2{9, 5}));
    EXPECT_FALSE(terrain->isInMap(Vec2{10, 0}));
    EXPECT_FALSE(terrain->isInMap(Vec2{0, 6}));
    EXPECT_FALSE(terrain->isInMap(Vec2{-1, 0}));
    // A cell past the right end must not wrap into the next row.
    EXPECT_EQ(terrain->convertCoordToIndex(Vec2{10, 0}), -1);
    blackTerrain()->createBlock(Vec2{0, 1}, false);
    EXPECT_EQ(terrain->getBlockByCoord(Vec2{10, 0}), nullptr);
    EXPECT_EQ(blackTerrain()->createBlock(Vec2{10, 0}, false), nullptr);
}

TEST_F(TerrainGridTest, AreasWalkRowsUpwardsWhicheverCornersAreGiven)
{
    makeWorlds(5, 4);
    load(black, {
                    ".....",
                    "..##.",
                    ".#.#.",
                    "##...",
                });
    GameTerrain* terrain = blackTerrain();
    const std::vector<Vec2> expected{{1, 0}, {1, 1}, {3, 1}, {2, 2}, {3, 2}};
    for (const auto& [a, b] : std::vector<std::pair<Vec2, Vec2>>{
             {{1, 0}, {3, 2}}, {{3, 2}, {1, 0}}, {{1, 2}, {3, 0}}, {{3, 0}, {1, 2}}}) {
        std::vector<Vec2> found;
        for (GameBlock* block : terrain->getBlocksInArea(a, b)) found.push_back(block->getCoord());
        EXPECT_EQ(found, expected) << "corners " << a.x << "," << a.y << " / " << b.x << "," << b.y;
    }
    // Cells outside the map are skipped, not wrapped.
    EXPECT_EQ(terrain->getBlocksInArea(Vec2{-3, -3}, Vec2{0, 0}).size(), 1u);
    EXPECT_TRUE(terrain->getBlocksInArea(Vec2{5, 0}, Vec2{9, 3}).empty());
    EXPECT_EQ(terrain->getBlocksInAreaByPos(Vec2{70, 10}, Vec2{250, 150}), terrain->getBlocksInArea({1, 0}, {3, 2}));
}

TEST_F(TerrainGridTest, GroundIsOpenAboveAndSolidOrOffTheMapBelow)
{
    makeWorlds(4, 4);
    load(black, {
                    "..#.",
                    "....",
                    "#...",
                    "#...",
                });
    const GameTerrain* terrain = blackTerrain();
    struct Case {
        Vec2 pos;
        bool upsideDown, ground;
    };
    const Case cases[] = {
        {{32, 130}, false, true},  // on top of the column
        {{32, 100}, false, false}, // inside it
        {{96, 5}, false, true},    // the map's bottom is below
        {{96, 100}, false, false}, // in the air
        {{160, 186}, true, true},  // upside down, hanging under the block at (2, 3)
        {{96, 150}, true, false},  // upside down, in the air
        {{96, 250}, true, true},   // upside down, the map's top is above
    };
    for (const Case& c : cases) {
        EXPECT_EQ(terrain->isPosGround(c.pos, 10.0f, c.upsideDown), c.ground)
            << c.pos.x << "," << c.pos.y << (c.upsideDown ? " upside down" : "");
    }
}

TEST_F(TerrainGridTest, ThicknessStopsWhereTheOtherWorldIsSolidBehind)
{
    makeWorlds(3, 5);
    load(black, {
                    "...",
                    "#..",
                    "#..",
                    "#..",
                    "#..",
                });
    load(white, {"...", "...", "...", "...", "..."});
    GameTerrain* terrain = blackTerrain();
    // Standing on the column's top (y = 256): four blocks down to the bottom.
    EXPECT_FLOAT_EQ(terrain->getThicknessUnderPos(Vec2{32, 256}, false), 256.0f);
    EXPECT_FLOAT_EQ(terrain->getThicknessUnderPos(Vec2{160, 10}, false), 0.0f);

    // The white world is solid behind black cell (0, 1): two blocks count.
    whiteTerrain()->createBlock(terrain->convertToReverseCoord(Vec2{0, 1}), false);
    EXPECT_FLOAT_EQ(terrain->getThicknessUnderPos(Vec2{32, 256}, false), 128.0f);

    // So is a solid tag there.
    whiteTerrain()->removeBlock(terrain->convertToReverseCoord(Vec2{0, 1}), false);
    BlockTag* solid = BlockTag::create(whiteTerrain(), terrain->convertToReverseCoord(Vec2{0, 2}));
    solid->setIsSolid(true);
    ASSERT_TRUE(whiteTerrain()->addBlockTag(solid));
    EXPECT_FLOAT_EQ(terrain->getThicknessUnderPos(Vec2{32, 256}, false), 64.0f);

    // Upside down it counts upwards from the cell above the point's.
    EXPECT_FLOAT_EQ(terrain->getThicknessUnderPos(Vec2{32, 0}, true), 64.0f);
}

TEST_F(TerrainGridTest, DumpListsTheRowsFromTheTop)
{
    makeWorlds(4, 3);
    const std::vector<std::string> rows{"#...", "..#.", "##.#"};
    load(black, rows);
    EXPECT_EQ(rowsOf(blackTerrain()), rows);
    const VariantMap dump = blackTerrain()->serialize();
    EXPECT_EQ(dump.at("mapSize").asString(), "{4.000000,3.000000}");
    EXPECT_EQ(dump.at("blockSize").asString(), "{64.000000,64.000000}");
}

} // namespace
} // namespace pw
