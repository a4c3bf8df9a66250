// Grid directions as maps spell them and as movement uses them.
#include "data/Direction.h"

#include <gtest/gtest.h>

namespace pw {
namespace {

TEST(DirectionTest, TextOffsetAndOppositeOfEveryValue)
{
    // One row holds all that is known of a direction, so a new value needs only a new row to go
    // through every check in the loop.
    struct Case {
        Direction direction;
        const char* text;
        Vec2 offset;
        Direction opposite;
    };
    // The y axis points up. Diagonals step a full unit on both axes and are not shortened to
    // length one.
    const Case cases[] = {
        {Direction::Right, "right", {1, 0}, Direction::Left},
        {Direction::Up, "up", {0, 1}, Direction::Down},
        {Direction::Left, "left", {-1, 0}, Direction::Right},
        {Direction::Down, "down", {0, -1}, Direction::Up},
        {Direction::RightUp, "right_up", {1, 1}, Direction::LeftDown},
        {Direction::LeftUp, "left_up", {-1, 1}, Direction::RightDown},
        {Direction::LeftDown, "left_down", {-1, -1}, Direction::RightUp},
        {Direction::RightDown, "right_down", {1, -1}, Direction::LeftUp},
        {Direction::None, "", {0, 0}, Direction::None},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(convertDirectionToString(c.direction), c.text);
        EXPECT_EQ(convertStringToDirection(c.text), c.direction) << c.text;
        EXPECT_EQ(getOffsetByDirection(c.direction), c.offset) << c.text;
        EXPECT_EQ(getAntiDirection(c.direction), c.opposite) << c.text;
        EXPECT_EQ(getAntiDirection(getAntiDirection(c.direction)), c.direction) << c.text;
        // Walking a direction and its opposite brings you back.
        EXPECT_EQ(getOffsetByDirection(c.direction) + getOffsetByDirection(c.opposite), Vec2()) << c.text;
        // Scaling by 3 shows that the sign of each component decides and not its length: {1, -1}
        // becomes {3, -3} and is still RightDown. The zero offset stays zero and gives None.
        EXPECT_EQ(getDirectionByVec(c.offset * 3.0f, 0.1f), c.direction) << c.text;
    }
}

TEST(DirectionTest, UnknownTextsAndValuesAreNone)
{
    // Only the exact spelling counts, so a longer word, capitals, a leading space or a hyphen in
    // place of the underscore each give None.
    for (const char* text : {"upward", "Right", "UP", " up", "right-up"}) {
        EXPECT_EQ(convertStringToDirection(text), Direction::None) << text;
    }
    // A stored integer from a save may be anything.
    const Direction bogus = static_cast<Direction>(42);
    // 42 matches no direction, and each function then answers as it does for None.
    EXPECT_EQ(convertDirectionToString(bogus), "");
    EXPECT_EQ(getOffsetByDirection(bogus), Vec2());
    EXPECT_EQ(getAntiDirection(bogus), Direction::None);
    EXPECT_EQ(directionFromInt(-1), Direction::None);
    // Saves hold the number and not the text, so 3 has to go on meaning Down.
    EXPECT_EQ(directionFromInt(3), Direction::Down);
}

TEST(DirectionTest, VectorsWithinTheToleranceCountAsZero)
{
    // The x of 0.05 is within 0.1 and counts as zero, which leaves only the downward y.
    EXPECT_EQ(getDirectionByVec(Vec2(0.05f, -3), 0.1f), Direction::Down);
    // A component equal to the tolerance still counts as zero. With a tolerance of 0, as in the
    // last check, even 0.0001 gives a direction.
    EXPECT_EQ(getDirectionByVec(Vec2(0.05f, 0.1f), 0.1f), Direction::None);
    EXPECT_EQ(getDirectionByVec(Vec2(-0.2f, 0.2f), 0.1f), Direction::LeftUp);
    EXPECT_EQ(getDirectionByVec(Vec2(0.0001f, 0), 0.0f), Direction::Right);
}

} // namespace
} // namespace pw
