// A stone wall: solid in its own world over the cells the map left empty,
// crumbling one diagonal a step from the lower-left once its switch turns on,
// and gone for good.
#include <gtest/gtest.h>

#include "components/stone/StoneComp.h"
#include "src/components/ShapingTestSupport.h"

namespace pw::test {
namespace {

class StoneCompTest : public ShapingTest {};

// A 3 x 2 wall over (4..6, 2..3) of a map whose cell (5, 3) holds a block.
const std::vector<std::string> kField = {
    "............",
    "............",
    ".....#......",
    "............",
    "############",
    "############",
};

TEST_F(StoneCompTest, CrumblesOneDiagonalAStepAndLeavesTheMapsBlock)
{
    buildBoxWorlds(kField);
    const std::vector<std::string> whiteBefore = rowsOf(whiteTerrain());
    Trigger* wall = makeObject(black, "stone", 4, 2, 3, 2, {{"switchID", VariantValue(1)}});
    ASSERT_NE(wall, nullptr);
    auto* stone = wall->getComp<StoneComp>();
    ASSERT_NE(stone, nullptr);
    EXPECT_EQ(stone->getOriginInCoord(), (Vec2{4, 2}));
    EXPECT_EQ(stone->getBoxSizeInCoord(), (Size{3, 2}));
    // Five blocks of its own; the map's block in (5, 3) stays the map's.
    ASSERT_EQ(stone->getBlocks().size(), 5u);
    GameBlock* mapBlock = blackTerrain()->getBlockByCoord(Vec2{5, 3});
    for (const auto& block : stone->getBlocks()) EXPECT_NE(block.get(), mapBlock);
    // One picture per cell for the other world, hidden while its own world is in front.
    EXPECT_EQ(wall->getChildrenCount(), 6u);
    EXPECT_FALSE(wall->isVisible());

    throwSwitch(2, SwitchComp::State::On); // another wall's
    seconds(0.3f);
    EXPECT_FALSE(stone->getDismissed());

    const int wallID = wall->getEntityID();
    throwSwitch(1, SwitchComp::State::On);
    EXPECT_FALSE(wall->isRecoverable()) << "a save taken while it crumbles must not seal it again";
    // Cells by step: diagonals 6, then 7 (two cells), 8 and 9 shrink one step
    // and leave the next.
    struct Step {
        std::vector<std::pair<int, int>> solid;
        std::vector<std::pair<int, int>> open;
    };
    const Step steps[] = {
        {{{4, 2}, {5, 2}, {4, 3}, {6, 2}, {6, 3}}, {}},
        {{{5, 2}, {4, 3}, {6, 2}, {6, 3}}, {{4, 2}}},
        {{{6, 2}, {6, 3}}, {{5, 2}, {4, 3}}},
        {{{6, 3}}, {{6, 2}}},
        {{}, {{6, 3}}},
    };
    for (std::size_t k = 0; k < std::size(steps); ++k) {
        SCOPED_TRACE("step " + std::to_string(k + 1));
        seconds(kStoneStep);
        for (auto [x, y] : steps[k].solid) EXPECT_TRUE(blackHas(x, y)) << x << ", " << y;
        for (auto [x, y] : steps[k].open) EXPECT_FALSE(blackHas(x, y)) << x << ", " << y;
    }
    frames(2);
    EXPECT_EQ(GameEntity::getEntityByID(wallID), nullptr) << "the wall's unit goes";
    EXPECT_EQ(blackTerrain()->getBlockByCoord(Vec2{5, 3}), mapBlock);
    // Its own world only: the other world kept its ground throughout.
    EXPECT_EQ(rowsOf(whiteTerrain()), whiteBefore);

    // Turned off again, the switch brings nothing back.
    throwSwitch(1, SwitchComp::State::Off);
    throwSwitch(1, SwitchComp::State::On);
    frames(30);
    EXPECT_FALSE(blackHas(4, 2));
}

TEST_F(StoneCompTest, AWallWithoutItsPicturesOrOutsideTheMapIsLeftOutAndNamed)
{
    struct Case {
        const char* what;
        int column;
        int columns;
        int color;
    };
    const Case cases[] = {
        {"no picture of its colour", 4, 2, 3},
        {"reaching past the map's edge", 11, 3, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        restart();
        buildBoxWorlds(kField);
        const std::size_t blocks = blackTerrain()->getAllBlocks().size();
        Trigger* wall = nullptr;
        const std::string log = warningsOf([&] {
            wall = makeObject(black, "stone", c.column, 2, c.columns, 2, {{"color", VariantValue(c.color)}});
        });
        ASSERT_NE(wall, nullptr);
        EXPECT_EQ(blackTerrain()->getAllBlocks().size(), blocks);
        EXPECT_NE(log.find("stone wall \"stone\" at ("), std::string::npos) << log;
        throwSwitch(1, SwitchComp::State::On);
        frames(2);
        EXPECT_TRUE(wall->getComp<StoneComp>()->getBlocks().empty());
    }
}

} // namespace
} // namespace pw::test
