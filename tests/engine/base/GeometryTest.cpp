// Geometry the game leans on: rectangles that touch intersect, a transformed
// rectangle gives its enclosing box, and the brace text forms of data files.
#include <gtest/gtest.h>

#include "engine/base/AffineTransform.h"
#include "engine/base/Color.h"
#include "engine/base/GeometryText.h"

using namespace pw;

TEST(Geometry, TouchingRectanglesIntersect)
{
    Rect a{0, 0, 64, 64};
    EXPECT_TRUE(a.intersectsRect(Rect{64, 0, 64, 64}));  // shared edge
    EXPECT_TRUE(a.intersectsRect(Rect{64, 64, 10, 10})); // shared corner
    EXPECT_FALSE(a.intersectsRect(Rect{64.5f, 0, 10, 10}));
    EXPECT_TRUE(a.containsPoint(Vec2{64, 64}));
    EXPECT_EQ(a.unionWithRect(Rect{100, -10, 10, 10}), (Rect{0, -10, 110, 74}));
}

TEST(Geometry, TransformedRectangleGivesItsEnclosingBox)
{
    // A 45 degree turn of a 10 x 10 square about the origin.
    Rect box = AffineTransform::rotationClockwise(45.0f).apply(Rect{0, 0, 10, 10});
    EXPECT_NEAR(box.size.width, 14.1421f, 1e-3f);
    EXPECT_NEAR(box.size.height, 14.1421f, 1e-3f);
    // Clockwise: the square's right edge swings below the x axis.
    EXPECT_NEAR(box.getMinY(), -7.0711f, 1e-3f);

    AffineTransform t = AffineTransform::scaling(2, 3).then(AffineTransform::translation(5, 7));
    EXPECT_EQ(t.apply(Vec2{1, 1}), (Vec2{7, 10}));
    EXPECT_TRUE(t.inverted().apply(Vec2{7, 10}).fuzzyEquals(Vec2{1, 1}, 1e-5f));
}

TEST(Geometry, BraceTextForms)
{
    EXPECT_EQ(vec2FromString("{12.5,-3}"), (Vec2{12.5f, -3.0f}));
    EXPECT_EQ(vec2FromString(" { 1 , 2 } "), (Vec2{1, 2}));
    EXPECT_EQ(sizeFromString("{64,32}"), (Size{64, 32}));
    EXPECT_EQ(rectFromString("{{1,2},{3,4}}"), (Rect{1, 2, 3, 4}));
    // Malformed text reads as zero.
    for (const char* bad : {"", "12,3", "{1}", "{1,2,3}", "{a,b}", "{{1,2},{3}}"}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(vec2FromString(bad), Vec2::ZERO);
        EXPECT_EQ(rectFromString(bad), Rect::ZERO);
    }
    EXPECT_EQ(toString(Vec2{1.5f, 2}), "{1.500000,2.000000}");
    EXPECT_EQ(rectFromString(toString(Rect{1, 2, 3, 4})), (Rect{1, 2, 3, 4}));
}

TEST(Geometry, DecimalColours)
{
    EXPECT_EQ(colorFromDecimal(255000128), (Color3B{255, 0, 128}));
    EXPECT_EQ(colorToDecimal(Color3B{12, 34, 56}), 12034056);
    EXPECT_EQ(colorFromDecimal(-5), (Color3B{0, 0, 0}));
    EXPECT_EQ(colorFromDecimal(999999999), (Color3B{255, 255, 255}));
}
