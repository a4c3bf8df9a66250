// Writing boxes into the terrain: a mirror carves its cells and gives back
// exactly what it took, and where two mirrors cover one cell the block comes
// back only when neither still carves it.
#include <gtest/gtest.h>

#include "src/components/box/BoxTestSupport.h"

namespace pw::test {
namespace {

class TerrainBoxCompTest : public BoxTest {
protected:
    // A mirror object placed by its black-map cell, made in the white world.
    Trigger* makeMirror(int column, int row)
    {
        VariantMap properties;
        properties["name"] = VariantValue(std::string("terrain_box_reverse"));
        properties["x"] = VariantValue(kBlock * (static_cast<float>(column) + 0.5f));
        properties["y"] = VariantValue(kBlock * (static_cast<float>(row) + 0.5f));
        properties["width"] = VariantValue(kBlock);
        properties["height"] = VariantValue(kBlock);
        auto* mirror = dynamic_cast<Trigger*>(white->getUnitLayer()->createTrigger(properties));
        ReleasePool::getInstance().clear();
        frames(1); // its tags take their cells
        return mirror;
    }
};

const std::vector<std::string> kOpen(6, "............");

TEST_F(TerrainBoxCompTest, OverlappingMirrorsGiveTheBlockBackOnlyWhenNeitherCarvesIt)
{
    buildBoxWorlds(kOpen); // the white world is solid everywhere
    Trigger* first = makeMirror(5, 2);
    Trigger* second = makeMirror(5, 2);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    auto* firstTerrain = first->getComp<TerrainBoxComp>();
    auto* secondTerrain = second->getComp<TerrainBoxComp>();
    ASSERT_NE(firstTerrain, nullptr);
    ASSERT_NE(secondTerrain, nullptr);
    const std::size_t blocks = whiteTerrain()->getAllBlocks().size();

    firstTerrain->blendTerrain();
    secondTerrain->blendTerrain();
    EXPECT_FALSE(whiteHasBlockAt(5, 2));
    EXPECT_EQ(whiteTerrain()->getAllBlocks().size(), blocks - 1);

    firstTerrain->unblendTerrain();
    EXPECT_FALSE(whiteHasBlockAt(5, 2)) << "the second mirror still holds the hole";
    EXPECT_EQ(TerrainBoxComp::getWaitingBlocks().size(), 1u);

    // The first mirror moves on (its tags with it); the second lets go.
    first->setPosition(first->getPosition() + Vec2{3 * kBlock, 0});
    frames(1);
    secondTerrain->unblendTerrain();
    EXPECT_TRUE(whiteHasBlockAt(5, 2));
    EXPECT_TRUE(TerrainBoxComp::getWaitingBlocks().empty());
    EXPECT_EQ(whiteTerrain()->getAllBlocks().size(), blocks);
}

TEST_F(TerrainBoxCompTest, AFillMakesAnUnseenBlockAndTakesOnlyThatAway)
{
    buildBoxWorlds(kOpen);
    Trigger* box = makeBox(3, 2);
    ASSERT_NE(box, nullptr);
    GameBlock* fill = blackTerrain()->getBlockByCoord(Vec2{3, 2});
    ASSERT_NE(fill, nullptr);
    EXPECT_EQ(fill->getBlockType(), 1);
    EXPECT_FALSE(fill->getCanGroup());
    EXPECT_FALSE(fill->getIsSpriteVisible());

    // Leaving the level gives the terrain back in both worlds.
    box->getComp<TerrainBoxComp>()->unblendTerrain();
    EXPECT_FALSE(blackTerrain()->hasTerrain(Vec2{3, 2}));
}

} // namespace
} // namespace pw::test
