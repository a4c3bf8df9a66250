// A grower: its rectangle fills row by row when its switch turns on, mirrored
// so the other world opens there, the flip locked while it grows; grown once,
// grown for good (and at once when the level is recovered).
#include <gtest/gtest.h>

#include "components/grower/GrowerComp.h"
#include "src/components/ShapingTestSupport.h"

namespace pw::test {
namespace {

class GrowerCompTest : public ShapingTest {
protected:
    // A pit two wide and three deep on columns 4-5, the grower over it.
    GrowerComp* makeGrower(const VariantMap& extra = {})
    {
        buildBoxWorlds(kPit);
        VariantMap properties = extra;
        properties["switchID"] = VariantValue(4);
        Trigger* grower = makeObject(black, "grower", 4, 0, 2, 3, properties);
        return grower ? grower->getComp<GrowerComp>() : nullptr;
    }

    int grownRows() const
    {
        int rows = 0;
        while (rows < 3 && blackHas(4, rows) && blackHas(5, rows)) ++rows;
        return rows;
    }

    static inline const std::vector<std::string> kPit = {
        "............",
        "............",
        "............",
        "............",
        "####..######",
        "####..######",
        "####..######",
    };
};

TEST_F(GrowerCompTest, RowsRiseOneAfterAnotherMirroredWithTheFlipLocked)
{
    GrowerComp* grower = makeGrower();
    ASSERT_NE(grower, nullptr);
    ASSERT_EQ(grower->getGrowerUnits().size(), 6u);
    ASSERT_EQ(complementFault(), "");
    throwSwitch(4, SwitchComp::State::On);
    EXPECT_TRUE(grower->getOwner()->getData()->getBool("isGrowed", false)) << "a save keeps it grown";
    EXPECT_EQ(soundCount("grow"), 1u);

    // Rows 0.2 s apart; the first is counted from row 0 of the map, where this
    // grower starts, so it grows at once. The flip stays locked until 0.5 s
    // after the last row.
    struct Moment {
        float at;
        int rows;
        bool locked;
    };
    const Moment moments[] = {{0.1f, 1, true}, {0.3f, 2, true}, {0.5f, 3, true}, {0.85f, 3, true},
                              {0.95f, 3, false}};
    float now = 0.0f;
    for (const Moment& m : moments) {
        SCOPED_TRACE("at " + std::to_string(m.at) + " s");
        while (now + 0.5f / 60.0f < m.at) {
            frames(1);
            now += 1.0f / 60.0f;
            ASSERT_EQ(complementFault(), "") << "after " << now << " s";
        }
        EXPECT_EQ(grownRows(), m.rows);
        EXPECT_EQ(flipHolds() > 0, m.locked);
        EXPECT_EQ(Universe::getInstance()->checkFlipRef(), !m.locked);
    }
    // The blocks it grew are the grower's own kind, kept out of the groups.
    GameBlock* grown = blackTerrain()->getBlockByCoord(Vec2{4, 0});
    ASSERT_NE(grown, nullptr);
    EXPECT_FALSE(grown->getCanGroup());
    EXPECT_EQ(grown->getBlockData()->getString("blockTexture"), "block/deformer_0.png");

    // A cell told to vanish shrinks away and gives the other world its block back.
    GrowerUnit* cell = grower->getGrowerUnits().front().get();
    cell->disappear(0.0f);
    EXPECT_EQ(cell->getState(), GrowerUnit::Vanishing);
    seconds(0.1f);
    EXPECT_TRUE(blackHas(4, 0)) << "still shrinking";
    seconds(0.3f);
    EXPECT_FALSE(blackHas(4, 0));
    EXPECT_EQ(cell->getState(), GrowerUnit::Empty);
    EXPECT_EQ(complementFault(), "");
}

TEST_F(GrowerCompTest, TurnedOnAgainItGrowsNothingNewAndHoldsTheFlipUntilBothHoldsEnd)
{
    GrowerComp* grower = makeGrower();
    ASSERT_NE(grower, nullptr);
    throwSwitch(4, SwitchComp::State::On);
    seconds(0.8f);
    const std::size_t blocks = blackTerrain()->getAllBlocks().size();
    throwSwitch(4, SwitchComp::State::Off);
    throwSwitch(4, SwitchComp::State::On);
    EXPECT_EQ(flipHolds(), 2);
    EXPECT_EQ(soundCount("grow"), 2u);
    // The first hold ends at 0.9 s, the second 0.8 s later.
    seconds(0.2f);
    EXPECT_EQ(flipHolds(), 1) << "the second growth still holds the flip";
    EXPECT_FALSE(Universe::getInstance()->checkFlipRef());
    seconds(0.8f);
    EXPECT_EQ(flipHolds(), 0);
    EXPECT_EQ(blackTerrain()->getAllBlocks().size(), blocks);
    EXPECT_EQ(complementFault(), "");
}

TEST_F(GrowerCompTest, ACellABoxFillsKeepsTheBoxsBlock)
{
    GrowerComp* grower = makeGrower();
    ASSERT_NE(grower, nullptr);
    // A box resting on the pit's floor fills (4, 0) with an unseen block of its own.
    Trigger* box = makeBox(4, 0);
    ASSERT_NE(box, nullptr);
    frames(2);
    GameBlock* fill = blackTerrain()->getBlockByCoord(Vec2{4, 0});
    ASSERT_NE(fill, nullptr);
    ASSERT_EQ(fill->getBlockType(), 1);
    throwSwitch(4, SwitchComp::State::On);
    seconds(1.0f);
    EXPECT_EQ(blackTerrain()->getBlockByCoord(Vec2{4, 0}), fill);
    EXPECT_EQ(grownRows(), 3);
}

TEST_F(GrowerCompTest, RecoveredItIsGrownAtOnceAndItsSwitchDoesNothing)
{
    GrowerComp* grower = makeGrower({{"isGrowed", VariantValue(1)}});
    ASSERT_NE(grower, nullptr);
    EXPECT_EQ(grownRows(), 3) << "before any frame";
    EXPECT_EQ(complementFault(), "");
    EXPECT_EQ(flipHolds(), 0);
    throwSwitch(4, SwitchComp::State::On);
    EXPECT_EQ(flipHolds(), 0);
    EXPECT_EQ(soundCount("grow"), 0u);
}

TEST_F(GrowerCompTest, AGrowerReachingPastTheMapIsNamedAndNeverGrows)
{
    buildBoxWorlds(kPit);
    Trigger* grower = nullptr;
    const std::string log = warningsOf([&] {
        grower = makeObject(black, "grower", 10, 0, 4, 3, {{"switchID", VariantValue(4)}});
    });
    ASSERT_NE(grower, nullptr);
    EXPECT_NE(log.find("grower \"grower\" at ("), std::string::npos) << log;
    const std::vector<std::string> before = rowsOf(blackTerrain());
    throwSwitch(4, SwitchComp::State::On);
    seconds(1.0f);
    EXPECT_EQ(rowsOf(blackTerrain()), before);
    EXPECT_EQ(flipHolds(), 0);
}

} // namespace
} // namespace pw::test
