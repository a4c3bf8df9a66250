// The one-way door's rule, by the way through and where the hero stands: she
// meets it as solid only once she is wholly on the side she may not come back
// from; in between she passes.
#include "components/effects/OneSideDoorComp.h"

#include <gtest/gtest.h>

namespace pw::test {
namespace {

TEST(OneSideDoorCompTest, TheDoorHoldsOnlyAHeroWhollyOnItsClosedSide)
{
    const Vec2 door{500.0f, 100.0f};
    const Size upright{32.0f, 128.0f};
    const Size lying{128.0f, 16.0f};
    const Size hero{32.0f, 92.0f};
    struct Case {
        Direction way;
        Size doorSize;
        Vec2 heroFeet;
        bool solid;
    };
    const Case cases[] = {
        // Rightwards: solid once she is past it on the right.
        {Direction::Right, upright, {400.0f, 100.0f}, false},
        {Direction::Right, upright, {505.0f, 100.0f}, false},
        {Direction::Right, upright, {540.0f, 100.0f}, true},
        // Leftwards: the mirror.
        {Direction::Left, upright, {540.0f, 100.0f}, false},
        {Direction::Left, upright, {460.0f, 100.0f}, true},
        // Up: a platform jumped through from below, stood on from above.
        {Direction::Up, lying, {500.0f, 60.0f}, false},
        {Direction::Up, lying, {500.0f, 104.0f}, false},
        {Direction::Up, lying, {500.0f, 110.0f}, true},
        // Down: dropped through, never jumped back.
        {Direction::Down, lying, {500.0f, 116.0f}, false},
        {Direction::Down, lying, {500.0f, -10.0f}, true},
        {Direction::None, upright, {400.0f, 100.0f}, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(OneSideDoorComp::isSolidFor(c.way, door, c.doorSize, c.heroFeet, hero), c.solid)
            << "way " << static_cast<int>(c.way) << " feet " << c.heroFeet.x << "," << c.heroFeet.y;
    }
}

} // namespace
} // namespace pw::test
