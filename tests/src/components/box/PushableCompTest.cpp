// Pushing a box: two updates of walking into it engage the push, the delay
// runs, the box slides one cell; walls and other boxes refuse; unsupported
// boxes fall onto terrain or other boxes, and crush a hero under them; the
// mirror's hole in the other world follows the box; no flip while it moves.
#include <gtest/gtest.h>

#include "components/switch/SwitchComp.h"
#include "src/components/box/BoxTestSupport.h"

namespace pw::test {
namespace {

// 12 x 6 cells, ground along the bottom row.
const std::vector<std::string> kFlat = {
    "............", "............", "............", "............", "............", "############",
};

// Plays the hero against boxes in small text-drawn worlds and checks the box's state, its resting
// place and the terrain it leaves or fills in both worlds. Input is a held direction key, and the
// tests then run frames until the box reaches a state, because contact, delay, slide and fall
// follow one another over time. Positions are compared only once the box is at rest or has
// finished a slide. Worlds must be built before boxes and hero are placed, and tests that loop
// over cases call restart() first so that nothing carries over.
class PushableCompTest : public BoxTest {
protected:
    // Within four seconds the box starts falling and comes to rest.
    bool fallsAndLands(Trigger* box)
    {
        // Remembers that a fall was seen. A box may still be Idle before it starts to drop, so
        // waiting for Idle alone could succeed at once.
        bool fell = false;
        return framesUntil(
            [&] {
                fell = fell || boxState(box) == PushableCompState::Falling;
                return fell && boxState(box) == PushableCompState::Idle;
            },
            240);
    }
};

TEST_F(PushableCompTest, OnePushSlidesExactlyOneCellAfterThePushDelay)
{
    buildBoxWorlds(kFlat);
    Trigger* box = makeBox(5, 1);
    Hero* hero = makeHero(black, Vec2{200, 64});
    ASSERT_NE(pushable(box), nullptr);
    ASSERT_NE(hero, nullptr);
    const float startX = box->getPosition().x;
    // 5 * 64 + 32: a box's position is the middle of its bottom side.
    EXPECT_FLOAT_EQ(startX, 352.0f);
    EXPECT_FALSE(whiteHasBlockAt(5, 1)) << "the mirror carves the box's cell out of the other world";

    press(Direction::Right, true);
    ASSERT_TRUE(framesUntil([&] { return boxState(box) == PushableCompState::Contact; }, 120));
    EXPECT_EQ(stateOf(hero), state(CharacterState::Push));
    int contactFrames = 0;
    // Counts the polls between first contact and the start of the slide, which measures the push
    // delay.
    ASSERT_TRUE(framesUntil(
        [&] {
            if (boxState(box) == PushableCompState::Sliding) return true;
            ++contactFrames;
            return false;
        },
        60));
    // 0.25 s at 60 frames a second, and the box did not move meanwhile.
    EXPECT_GE(contactFrames, 15);
    EXPECT_LE(contactFrames, 17);
    EXPECT_TRUE(whiteHasBlockAt(5, 1)) << "while the box moves the other world is whole again";
    EXPECT_FALSE(Universe::getInstance()->checkFlipRef()) << "no world flip while a box slides";

    // The key goes up while the box is already sliding. The slide still runs to the end of its
    // cell, and with no key held no second push follows.
    press(Direction::Right, false);
    ASSERT_TRUE(framesUntil([&] { return boxState(box) == PushableCompState::Idle; }, 120));
    EXPECT_FLOAT_EQ(box->getPosition().x, startX + kBlock);
    EXPECT_FLOAT_EQ(box->getPosition().y, 64.0f);
    EXPECT_TRUE(Universe::getInstance()->checkFlipRef());
    EXPECT_TRUE(whiteHasBlockAt(5, 1));
    EXPECT_FALSE(whiteHasBlockAt(6, 1)) << "the hole follows the box";
    EXPECT_TRUE(blackTerrain()->hasTerrain(Vec2{6, 1})) << "the box's own cell is solid at rest";
    // The cell it left is open again in black and, as its mirror, solid in white, so the two grids
    // stay complements.
    EXPECT_FALSE(blackTerrain()->hasTerrain(Vec2{5, 1}));
    EXPECT_GE(soundCount("box_slide"), 1u);
}

TEST_F(PushableCompTest, HoldingOnPushesCellAfterCell)
{
    buildBoxWorlds(kFlat);
    Trigger* box = makeBox(4, 1);
    Hero* hero = makeHero(black, Vec2{150, 64});
    ASSERT_NE(hero, nullptr);
    press(Direction::Right, true);
    frames(240);
    press(Direction::Right, false);
    // The key may be let go in the middle of a slide, so the distance is measured only after the
    // box has come to rest.
    ASSERT_TRUE(framesUntil([&] { return boxState(box) == PushableCompState::Idle; }, 120));
    // 288 is the starting x, 4 * 64 + 32.
    const float moved = box->getPosition().x - 288.0f;
    EXPECT_GE(moved, 2 * kBlock);
    // Whole cells only.
    EXPECT_FLOAT_EQ(std::fmod(moved, kBlock), 0.0f);
}

TEST_F(PushableCompTest, APushIsRefusedByAWallAnotherBoxOrTheMapEdge)
{
    struct Case {
        const char* what;
        std::vector<std::string> rows;
        int boxColumn;
        bool secondBox;
    };
    // Rows are written from the top, so the fifth string is row 1, and its block in column 6
    // stands right beside the box in column 5. For the map edge the box is in column 11, the last
    // of 12.
    const std::vector<Case> cases = {
        {"wall", {"............", "............", "............", "............", "......#.....", "############"}, 5,
         false},
        {"box", kFlat, 5, true},
        {"map edge", kFlat, 11, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        restart();
        buildBoxWorlds(c.rows);
        Trigger* box = makeBox(c.boxColumn, 1);
        if (c.secondBox) makeBox(c.boxColumn + 1, 1);
        // 60 points left of the box's left side: for column 5 that is 320 - 60 = 260.
        const float heroX = kBlock * static_cast<float>(c.boxColumn) - 60.0f;
        Hero* hero = makeHero(black, Vec2{heroX, 64});
        ASSERT_NE(hero, nullptr);
        const Vec2 start = box->getPosition();
        press(Direction::Right, true);
        bool leaned = false;
        bool slid = false;
        // All 120 frames are run instead of stopping at the first contact. That is two seconds
        // against a push delay of 0.25 s, so a slide that starts late is caught too.
        for (int i = 0; i < 120; ++i) {
            frames(1);
            leaned = leaned || boxState(box) == PushableCompState::Contact;
            slid = slid || box->getPosition().x != start.x;
        }
        press(Direction::Right, false);
        EXPECT_TRUE(leaned) << "the hero did lean on the box";
        EXPECT_FALSE(slid);
        EXPECT_EQ(box->getPosition(), start);
        EXPECT_TRUE(Universe::getInstance()->checkFlipRef());
    }
}

TEST_F(PushableCompTest, AnUnsupportedBoxFallsOntoTerrainOrAnotherBox)
{
    struct Case {
        const char* what;
        bool boxBelow;
        // The top of what it lands on: 64 for the ground row, 128 for a box standing on that row.
        float restY;
    };
    for (const Case& c : {Case{"terrain", false, 64.0f}, Case{"box", true, 128.0f}}) {
        SCOPED_TRACE(c.what);
        restart();
        buildBoxWorlds(kFlat);
        // The lower box is placed first, so the upper one has something to land on from its first
        // frame.
        if (c.boxBelow) makeBox(5, 1);
        Trigger* box = makeBox(5, 4);
        ASSERT_NE(box, nullptr);
        ASSERT_TRUE(fallsAndLands(box));
        EXPECT_FLOAT_EQ(box->getPosition().y, c.restY);
        EXPECT_FLOAT_EQ(box->getPosition().x, 352.0f);
        // Exactly one: the lower box starts on the ground and adds no fall sound of its own.
        EXPECT_EQ(soundCount("box_fall"), 1u);
        // Solid where it landed, and the other world's hole went with it.
        const int row = static_cast<int>(c.restY / kBlock);
        EXPECT_TRUE(blackTerrain()->hasTerrain(Vec2{5, static_cast<float>(row)}));
        EXPECT_FALSE(blackTerrain()->hasTerrain(Vec2{5, 4}));
        EXPECT_FALSE(whiteHasBlockAt(5, row));
        EXPECT_TRUE(whiteHasBlockAt(5, 4));
    }
}

TEST_F(PushableCompTest, ABoxPushedIntoAHoleDropsInAndBecomesAStep)
{
    // The gap is column 7 of row 1, with solid ground under it in row 0. The box starts in column
    // 5 on top of row 1, two slides from the gap.
    buildBoxWorlds({"............", "............", "............", "............", "#######.####", "############"});
    Trigger* box = makeBox(5, 2);
    Hero* hero = makeHero(black, Vec2{250, 128});
    ASSERT_NE(hero, nullptr);
    press(Direction::Right, true);
    // The key stays down until the fall begins, because one push moves the box only to column 6,
    // which still has ground under it.
    ASSERT_TRUE(framesUntil([&] { return boxState(box) == PushableCompState::Falling; }, 240));
    press(Direction::Right, false);
    // It slid to the edge of the hole before it fell.
    EXPECT_FLOAT_EQ(box->getPosition().x, 7 * kBlock + 32.0f);
    ASSERT_TRUE(framesUntil([&] { return boxState(box) == PushableCompState::Idle; }, 120));
    EXPECT_FLOAT_EQ(box->getPosition().y, kBlock);
    EXPECT_TRUE(blackTerrain()->hasTerrain(Vec2{7, 1})) << "the hole is filled: the ground is level again";
    EXPECT_FALSE(whiteHasBlockAt(7, 1));
}

TEST_F(PushableCompTest, ABoxOnAHoldSwitchsCellHoldsItDownAndOneBesideItDoesNot)
{
    struct Case {
        const char* what;
        float letGoPast; // the box's x at which the push is let go
        float restsAt;
        bool pressed;
    };
    // Pushed from cell 4: it rests in cell 6 (the switch's) or stops in cell 5 beside it.
    const std::vector<Case> cases = {
        {"on the switch's cell", 5 * kBlock + 40.0f, 6 * kBlock + 32.0f, true},
        {"in the cell beside it", 4 * kBlock + 40.0f, 5 * kBlock + 32.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        restart();
        buildBoxWorlds(kFlat);
        Trigger* lever = makeHoldSwitch(6, 1);
        Trigger* box = makeBox(4, 1);
        Hero* hero = makeHero(black, Vec2{150, 64});
        ASSERT_NE(hero, nullptr);
        auto* hold = lever ? lever->getComp<SwitchComp>() : nullptr;
        ASSERT_NE(hold, nullptr);
        press(Direction::Right, true);
        // The box starts at x 288. Past 360 it has left cell 5's rest at 352 and is in its second
        // slide, which ends at 416; past 296 it is still in the first, which ends at 352. Letting
        // go at these points fixes the cell it rests in.
        ASSERT_TRUE(framesUntil([&] { return box->getPosition().x > c.letGoPast; }, 300));
        press(Direction::Right, false);
        ASSERT_TRUE(framesUntil([&] { return boxState(box) == PushableCompState::Idle; }, 120));
        EXPECT_FLOAT_EQ(box->getPosition().x, c.restsAt);
        // One more second at rest, so that a late press or release of the switch would show in the
        // checks below.
        frames(60);
        const SwitchComp::State expected = c.pressed ? SwitchComp::State::On : SwitchComp::State::Off;
        EXPECT_EQ(hold->getSwitchState(), expected);
        EXPECT_EQ(hold->getOccupantCount(), c.pressed ? 1 : 0);
    }
}

TEST_F(PushableCompTest, ABoxFallingOntoAHoldSwitchLongLeftAloneHoldsItDown)
{
    // The switch has lain untouched for two seconds when the box, let down
    // from above (as through a floor dug away), lands in its cell.
    buildBoxWorlds(kFlat);
    Trigger* lever = makeHoldSwitch(6, 1);
    auto* hold = lever ? lever->getComp<SwitchComp>() : nullptr;
    ASSERT_NE(hold, nullptr);
    frames(120);
    // Made only after the wait, so the switch has had nothing on it until this box comes down.
    Trigger* box = makeBox(6, 4);
    ASSERT_NE(box, nullptr);
    ASSERT_TRUE(fallsAndLands(box));
    frames(10);
    EXPECT_EQ(hold->getSwitchState(), SwitchComp::State::On);
    EXPECT_EQ(hold->getOccupantCount(), 1);
}

TEST_F(PushableCompTest, AFallingBoxKillsTheHeroUnderItButNotBesideIt)
{
    // The box covers x 320 to 384. The first hero stands at its middle, the second at 432, 48
    // points clear of its right side.
    for (const float heroX : {352.0f, 352.0f + 80.0f}) {
        SCOPED_TRACE(heroX);
        restart();
        buildBoxWorlds(kFlat);
        Hero* hero = makeHero(black, Vec2{heroX, 64});
        Trigger* box = makeBox(5, 4);
        ASSERT_NE(hero, nullptr);
        ASSERT_NE(box, nullptr);
        // The result is left unchecked on purpose: for the hero beside the box the wait is
        // expected to run out after 120 frames, and the comparison below decides both cases.
        framesUntil([&] { return stateOf(hero) == state(CharacterState::Dead); }, 120);
        const bool under = heroX == 352.0f;
        EXPECT_EQ(stateOf(hero) == state(CharacterState::Dead), under);
    }
}

TEST_F(PushableCompTest, TheSavedPlaceIsWhereTheBoxComesBack)
{
    buildBoxWorlds(kFlat);
    Trigger* box = makeBox(5, 1);
    // Moved directly to the middle of cell 6, without a push, so the saved value can only come
    // from where the box is now and not from where it was made.
    box->setPosition(Vec2{416, 64});
    LoadStageData before{0};
    Universe::getInstance()->postMessage(MessageId::SaveLoadPhase, &before);
    // The fallback is the zero vector, so a place that was never saved fails the comparison.
    EXPECT_EQ(box->getData()->getVec2("recover_pos", Vec2{}), (Vec2{416, 64}));
}

} // namespace
} // namespace pw::test
