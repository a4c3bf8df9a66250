// A stone circle: one pillar per column, raised and dropped by the patterns of
// its code, pictures clipped to its rectangle, and a crush for a character
// standing under a pillar as it comes down (not for one beside it).
#include <gtest/gtest.h>

#include "components/stone/StonePillarComp.h"
#include "components/stone/StonehengeComp.h"
#include "engine/render/ClippingNode.h"
#include "world/DetectorComp.h"
#include "src/components/ShapingTestSupport.h"

namespace pw::test {
namespace {

class StonehengeCompTest : public ShapingTest {
protected:
    // A circle two columns wide and two rows high on (4..5, 2..3), under a roof.
    StonehengeComp* makeCircle(const std::string& code = "swap")
    {
        buildBoxWorlds(kRoofed);
        Trigger* circle = makeObject(black, "stonehenge", 4, 2, 2, 2, {{"code", VariantValue(code)}});
        return circle ? circle->getComp<StonehengeComp>() : nullptr;
    }

    static int pillarState(StonehengeComp* circle, std::size_t i) { return circle->getStones().at(i)->getState(); }

    static inline const std::vector<std::string> kRoofed = {
        "............",
        "....##......",
        "....##......",
        "............",
        "............",
        "############",
        "############",
    };
};

TEST_F(StonehengeCompTest, PatternsRaiseAndDropThePillarsInTurnInsideTheClip)
{
    StonehengeComp* circle = makeCircle();
    ASSERT_NE(circle, nullptr);
    ASSERT_EQ(circle->getStones().size(), 2u);
    ClippingNode* clip = circle->getClippingNode();
    ASSERT_NE(clip, nullptr);
    for (StonePillarComp* pillar : circle->getStones()) {
        EXPECT_EQ(pillar->getState(), StonePillarComp::Down);
        EXPECT_EQ(pillar->getPillarSprite()->getParent(), clip) << "drawn only inside the circle";
        EXPECT_EQ(pillar->getSize(), (Size{kBlock, 2 * kBlock}));
    }
    const float down = circle->getStones()[0]->getOwner()->getPosition().y;

    // The first update applies pattern 1, "01": pillar 0 rises, pillar 1 stays.
    frames(1);
    EXPECT_EQ(circle->getTimes(), 1);
    EXPECT_EQ(pillarState(circle, 0), StonePillarComp::Rising);
    EXPECT_EQ(pillarState(circle, 1), StonePillarComp::Down);
    seconds(0.2f);
    EXPECT_EQ(pillarState(circle, 0), StonePillarComp::Up);
    EXPECT_FLOAT_EQ(circle->getStones()[0]->getOwner()->getPosition().y, down + 2 * kBlock);
    EXPECT_FLOAT_EQ(circle->getStones()[0]->getPillarSprite()->getPosition().y, 2 * kBlock) << "out of the clip";

    // A cycle later, pattern 0, "10": the other way round.
    seconds(1.0f);
    EXPECT_EQ(circle->getTimes(), 0);
    EXPECT_EQ(pillarState(circle, 0), StonePillarComp::Down);
    EXPECT_EQ(pillarState(circle, 1), StonePillarComp::Up);
    EXPECT_FLOAT_EQ(circle->getStones()[0]->getOwner()->getPosition().y, down);
}

TEST_F(StonehengeCompTest, ADroppingPillarCrushesTheHeroUnderItNotOneBesideIt)
{
    // Pillar 0 (middle x 288) rises at once and drops a second later, over
    // her; pillar 1 (middle 352) stays down that second, and she walks into
    // its side from the right and leans on it.
    struct Case {
        const char* what;
        float x;
        bool walksLeft;
        float wait;
        bool dies;
    };
    const Case cases[] = {
        {"under pillar 0 as it drops", 288.0f, false, 1.5f, true},
        {"leaning on pillar 1 while it is down", 420.0f, true, 0.9f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        restart();
        StonehengeComp* circle = makeCircle();
        ASSERT_NE(circle, nullptr);
        frames(1);
        Hero* hero = makeHero(black, Vec2{c.x, 2 * kBlock});
        ASSERT_NE(hero, nullptr);
        press(Direction::Left, c.walksLeft);
        seconds(c.wait);
        press(Direction::Left, false);
        EXPECT_EQ(stateOf(hero) == state(CharacterState::Dead), c.dies) << "state " << stateOf(hero);
        if (c.walksLeft) {
            const auto* detector = circle->getStones()[1]->getOwner()->getComp<DetectorComp>();
            EXPECT_EQ(pillarState(circle, 1), StonePillarComp::Down);
            EXPECT_TRUE(detector->isEntityInRegion(hero)) << "she touches the pillar, at x " << hero->getPosition().x;
        }
    }
}

TEST_F(StonehengeCompTest, ACodeWithoutPatternsIsNamedAndThePillarsStayDown)
{
    StonehengeComp* circle = nullptr;
    const std::string log = warningsOf([&] { circle = makeCircle("none"); });
    ASSERT_NE(circle, nullptr);
    EXPECT_NE(log.find("stone circle \"stonehenge\" at ("), std::string::npos) << log;
    seconds(2.5f);
    ASSERT_EQ(circle->getStones().size(), 2u);
    for (StonePillarComp* pillar : circle->getStones()) EXPECT_EQ(pillar->getState(), StonePillarComp::Down);
}

} // namespace
} // namespace pw::test
