// The decks that carry her (rafts, panes of glass) laid flush with a floor or
// with a roof's underside: walking along the floor, or hanging from the roof
// with her gravity turned up, she passes onto the deck and beyond its middle
// instead of catching on its edge.
#include <gtest/gtest.h>

#include "characters/StatusComp.h"
#include "components/glass/GlassComponents.h"
#include "physics/RaftComponents.h"
#include "src/components/MovingTestSupport.h"

namespace pw::test {
namespace {

class DeckSeamTest : public MovingTest {
protected:
    void SetUp() override
    {
        MovingTest::SetUp();
        registerRaftComponents();
        registerGlassComponents();
    }
};

TEST_F(DeckSeamTest, SheWalksOntoADeckFlushWithTheFloorOrTheRoofSheHangsFrom)
{
    struct Case {
        const char* piece;
        bool hanging;
        float start; // her first column's share of a block: where her steps fall at the seam
    };
    for (const Case& c : {Case{"glass", true, 0.5f}, Case{"glass", true, 0.3f}, Case{"glass", false, 0.5f},
                          Case{"raft", true, 0.4f}, Case{"raft", false, 0.3f}, Case{"glass", false, 0.1f}}) {
        SCOPED_TRACE(std::string(c.piece) + (c.hanging ? " under the roof" : " on the floor"));
        restart();
        // Black rows from the top, 8 high: the roof on row 6 over columns
        // 0-5, the floor (row 1) over columns 0-5, the ground below.
        buildMovingWorlds({
            "................",
            "######..........",
            "................",
            "................",
            "................",
            "................",
            "######..........",
            "################",
        });
        const float deckRow = c.hanging ? 6.0f : 1.5f;
        Trigger* deck = place(c.piece, 6.0f, deckRow, 2.0f, 0.5f,
                              props({{"moveLength", VariantValue(0)}, {"switchID", VariantValue(9)}}));
        ASSERT_NE(deck, nullptr);
        const float feet = c.hanging ? 384.0f : 128.0f;
        Hero* hero = makeHero(black, Vec2{kBlock * (2.0f + c.start), c.hanging ? feet - 92.0f : feet});
        ASSERT_NE(hero, nullptr);
        if (c.hanging) {
            auto* status = dynamic_cast<StatusComp*>(hero->getStatus());
            ASSERT_NE(status, nullptr);
            ASSERT_TRUE(status->changeGravityDirection(Direction::Up));
        }
        frames(30);
        ASSERT_NEAR(hero->getPosition().y, feet, 3.0f) << "she stands on the floor or hangs from the roof";
        press(Direction::Right, true);
        const float middle = deck->getPosition().x;
        EXPECT_TRUE(framesUntil([&] { return hero->getPosition().x > middle; }, 120))
            << "she stopped at " << hero->getPosition().x << ", the deck's middle is at " << middle;
        press(Direction::Right, false);
    }
}

} // namespace
} // namespace pw::test
