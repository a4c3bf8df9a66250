// Grass and mud on the exposed edges of blocks: the end pieces of a grass run,
// decorations that follow the blocks around them, tags that keep an edge bare
// or dress it, and blocks of other types that only collide.
#include "world/GameBlock.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "components/box/BoxFrameComp.h"
#include "engine/render/Sprite.h"
#include "tests/src/world/TerrainTestWorld.h"
#include "world/BlockTag.h"

namespace pw {
namespace {

class BlockDecorationTest : public test::TerrainTestWorld {
protected:
    void SetUp() override
    {
        TerrainTestWorld::SetUp();
        srand48(7);
    }

    static Texture2D* pictureOf(const Node* decoration)
    {
        const auto* sprite = dynamic_cast<const Sprite*>(decoration);
        return sprite ? sprite->getTexture() : nullptr;
    }

    Texture2D* grass(int index) { return textureOf("mud/grass/" + std::to_string(index) + ".png"); }

    // The grass picture on the block's top: its number, or -1.
    int topGrass(const GameBlock* block)
    {
        Texture2D* shown = pictureOf(block->getDecoration(Direction::Up));
        for (int i = 0; i < 7; ++i) {
            if (shown && shown == grass(i)) return i;
        }
        return -1;
    }
};

constexpr Direction kSides[] = {Direction::Right, Direction::Up, Direction::Left, Direction::Down};

TEST_F(BlockDecorationTest, ALoneBlockIsDressedOnEverySideWithTheLoneGrassPiece)
{
    makeWorlds(3, 3);
    load(black, {"...", ".#.", "..."});
    GameBlock* block = at(blackTerrain(), 1, 1);
    for (Direction side : kSides) EXPECT_NE(block->getDecoration(side), nullptr) << static_cast<int>(side);
    EXPECT_EQ(topGrass(block), GameBlock::kGrassBothEndsPicture);
    EXPECT_EQ(block->getDecorationState(Direction::Up), GameBlock::kDecorationBothEnds);
    EXPECT_EQ(block->getDecorationState(Direction::Left), GameBlock::kDecorationRandom);
    EXPECT_NE(pictureOf(block->getDecoration(Direction::Down)), nullptr);

    // Placed by the side table, in the surface node at the block's centre.
    const Node* right = block->getDecoration(Direction::Right);
    EXPECT_EQ(right->getAnchorPoint(), (Vec2{1.4925f, 0.5f}));
    EXPECT_FLOAT_EQ(right->getRotation(), 180.0f);
    EXPECT_EQ(block->getDecoration(Direction::Up)->getAnchorPoint(), (Vec2{0.5f, -0.49f}));
    EXPECT_EQ(block->getDecoration(Direction::Down)->getAnchorPoint(), (Vec2{0.5f, 1.4925f}));
    EXPECT_EQ(right->getTag(), GameBlock::kDecorationTagBase + 0);
    const Node* surface = block->getSurface();
    ASSERT_NE(surface, nullptr);
    EXPECT_EQ(surface->getParent(), black->getSurfaceLayer());
    EXPECT_EQ(surface->getName(), "m_surface");
    EXPECT_EQ(surface->getPosition(), (Vec2{96, 96}));
}

TEST_F(BlockDecorationTest, AGrassRunHasEndPiecesAndFollowsItsCorners)
{
    makeWorlds(5, 2);
    load(black, {".....", ".###."});
    GameTerrain* terrain = blackTerrain();
    EXPECT_EQ(topGrass(at(terrain, 1, 0)), GameBlock::kGrassLeftEndPicture);
    EXPECT_EQ(topGrass(at(terrain, 3, 0)), GameBlock::kGrassRightEndPicture);
    const int middle = topGrass(at(terrain, 2, 0));
    EXPECT_GE(middle, 0);
    EXPECT_LT(middle, 4) << "the middle takes one of the drawn pictures";
    // Sides against a neighbour stay bare.
    EXPECT_EQ(at(terrain, 1, 0)->getDecoration(Direction::Right), nullptr);
    EXPECT_EQ(at(terrain, 2, 0)->getDecoration(Direction::Left), nullptr);
    EXPECT_NE(at(terrain, 1, 0)->getDecoration(Direction::Left), nullptr);

    // The run grows to the right: the old right end becomes a middle piece.
    terrain->createBlock(Vec2{4, 0}, false);
    black->update(0.0f);
    EXPECT_EQ(at(terrain, 3, 0)->getDecorationState(Direction::Up), GameBlock::kDecorationRandom);
    EXPECT_LT(topGrass(at(terrain, 3, 0)), 4);
    EXPECT_EQ(topGrass(at(terrain, 4, 0)), GameBlock::kGrassRightEndPicture);
    EXPECT_EQ(at(terrain, 3, 0)->getDecoration(Direction::Right), nullptr);
}

TEST_F(BlockDecorationTest, ABlockPutOnTopTakesTheGrassAtTheNextUpdate)
{
    makeWorlds(3, 3);
    load(black, {"...", "...", ".#."});
    GameTerrain* terrain = blackTerrain();
    GameBlock* below = at(terrain, 1, 0);
    ASSERT_NE(below->getDecoration(Direction::Up), nullptr);

    terrain->createBlock(Vec2{1, 1}, false);
    EXPECT_NE(below->getDecoration(Direction::Up), nullptr) << "changes wait for the next update";
    black->update(0.0f);
    EXPECT_EQ(below->getDecoration(Direction::Up), nullptr);
    EXPECT_EQ(below->getDecorationState(Direction::Up), GameBlock::kDecorationNone);
    EXPECT_NE(below->getDecoration(Direction::Left), nullptr);
    EXPECT_EQ(topGrass(at(terrain, 1, 1)), GameBlock::kGrassBothEndsPicture);
}

TEST_F(BlockDecorationTest, TagsBesideABlockKeepItsEdgeBareOrDressIt)
{
    makeWorlds(3, 2);
    load(black, {"...", "##."});
    GameTerrain* terrain = blackTerrain();
    GameBlock* left = at(terrain, 0, 0);
    GameBlock* right = at(terrain, 1, 0);
    ASSERT_NE(right->getDecoration(Direction::Right), nullptr);

    // A tag's left side keeps the right edge of the block to its left bare;
    // the edge still collides.
    BlockTag* bare = BlockTag::create(terrain, Vec2{2, 0});
    bare->setDesertBit(BlockTag::kDesertLeft);
    terrain->addBlockTag(bare);
    black->update(0.0f);
    EXPECT_EQ(right->getDecoration(Direction::Right), nullptr);
    EXPECT_NE(right->getBoxFrame()->getEdgeFixture(Direction::Right), nullptr);

    // A block opened with affect type 2 has its neighbours' facing edges dressed.
    BlockTag* dressed = BlockTag::create(terrain, Vec2{1, 0});
    dressed->setAffectType(2);
    terrain->addBlockTag(dressed);
    black->update(0.0f);
    EXPECT_NE(left->getDecoration(Direction::Right), nullptr);
    EXPECT_NE(left->getBoxFrame()->getEdgeFixture(Direction::Right), nullptr);
}

TEST_F(BlockDecorationTest, BlocksOfAnotherTypeCollideButAreNeverDressed)
{
    makeWorlds(3, 3);
    GameBlock* block = blackTerrain()->createBlock(Vec2{1, 1}, false);
    block->setBlockType(1);
    LoadStageData stage{0};
    black->postMessage(MessageId::WorldLoadStatusChanged, &stage);
    for (Direction side : kSides) {
        EXPECT_EQ(block->getDecoration(side), nullptr) << static_cast<int>(side);
        EXPECT_NE(block->getBoxFrame()->getEdgeFixture(side), nullptr) << static_cast<int>(side);
    }
}

} // namespace
} // namespace pw
