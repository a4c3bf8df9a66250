// Text forms that maps and records use for points, sizes and rectangles, and
// the lenient conversions a designer's typing relies on.
#include "data/StringUtilsEX.h"

#include <clocale>

#include <gtest/gtest.h>

namespace pw {
namespace {

// The sample numbers are exact both as binary floats and in six decimals (-12.25, 0.125, 0.5), so
// the round trip can be checked with plain equality instead of a tolerance.
TEST(StringUtilsEXTest, TextFormsWriteSixDecimalsAndReadBack)
{
    EXPECT_EQ(StringUtilsEX::stringFromVec2(Vec2(3, -4.5f)), "{3.000000,-4.500000}");
    EXPECT_EQ(StringUtilsEX::stringFromSize(Size(64, 32)), "{64.000000,32.000000}");
    EXPECT_EQ(StringUtilsEX::stringFromRect(Rect(1, 2, 3, 4)), "{{1.000000,2.000000},{3.000000,4.000000}}");

    const Vec2 p(-12.25f, 0.125f);
    EXPECT_EQ(StringUtilsEX::Vec2FromString(StringUtilsEX::stringFromVec2(p)), p);
    const Rect r(0.5f, -7, 640, 360);
    Rect back = StringUtilsEX::RectFromString(StringUtilsEX::stringFromRect(r));
    EXPECT_EQ(back.origin, r.origin);
    EXPECT_EQ(back.size.width, r.size.width);
    EXPECT_EQ(back.size.height, r.size.height);
}

TEST(StringUtilsEXTest, TextFormsIgnoreTheCLocale)
{
    // A locale with a decimal comma must not change files; skipped if absent.
    const char* old = std::setlocale(LC_NUMERIC, nullptr);
    // The name is copied because the next setlocale call may overwrite the string that the
    // returned pointer refers to.
    std::string saved = old ? old : "C";
    // A failed setlocale changes nothing, so the skip can leave the test here without restoring
    // the locale.
    if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8")) GTEST_SKIP() << "no de_DE locale here";
    EXPECT_EQ(StringUtilsEX::stringFromVec2(Vec2(1.5f, 2)), "{1.500000,2.000000}");
    EXPECT_EQ(StringUtilsEX::Vec2FromString("{1.5,2}"), Vec2(1.5f, 2));
    EXPECT_FLOAT_EQ(StringUtilsEX::toFloat("0.25"), 0.25f);
    // The locale belongs to the whole process and would carry over into later tests. The checks
    // above are EXPECT, not ASSERT, so a mismatch still reaches this line.
    std::setlocale(LC_NUMERIC, saved.c_str());
}

TEST(StringUtilsEXTest, BraceFormsAcceptAnyDecimalNotationAndRejectTheRest)
{
    struct Case {
        const char* text;
        bool ok;
        Vec2 value;
    };
    const Case cases[] = {
        {"{3,4}", true, {3, 4}},
        {" { -1.5 , +2e1 } ", true, {-1.5f, 20}},
        {"{.5,0}", true, {0.5f, 0}},
        {"{3,4", false, {}},
        {"{3;4}", false, {}},
        {"3,4", false, {}},
        {"{3,4}x", false, {}},
        {"{inf,1}", false, {}},
        {"{1e99,1}", false, {}},
        {"", false, {}},
    };
    for (const Case& c : cases) {
        // The 7,7 filling shows that a failed try leaves its output alone, while Vec2FromString
        // answers the same bad text with a default Vec2. So "{1e99,1}", too large for a float,
        // gives 7,7 from the first and Vec2() from the second.
        Vec2 out(7, 7);
        EXPECT_EQ(StringUtilsEX::tryVec2FromString(c.text, out), c.ok) << c.text;
        EXPECT_EQ(out, c.ok ? c.value : Vec2(7, 7)) << c.text;
        EXPECT_EQ(StringUtilsEX::Vec2FromString(c.text), c.ok ? c.value : Vec2()) << c.text;
    }
    Rect r;
    EXPECT_TRUE(StringUtilsEX::tryRectFromString("{{1,2},{3,4}}", r));
    // Four flat numbers are not a rectangle: origin and size each need their own braces, and the
    // outer pair must be closed too.
    EXPECT_FALSE(StringUtilsEX::tryRectFromString("{1,2,3,4}", r));
    EXPECT_FALSE(StringUtilsEX::tryRectFromString("{{1,2},{3,4}", r));
}

TEST(StringUtilsEXTest, NumbersAndBooleansFromText)
{
    EXPECT_EQ(StringUtilsEX::toInt(""), 0);
    EXPECT_EQ(StringUtilsEX::toInt("  -42abc"), -42);
    EXPECT_EQ(StringUtilsEX::toInt("abc"), 0);
    EXPECT_EQ(StringUtilsEX::toInt("3.9"), 3);
    // Out-of-range text stops at the nearest int limit instead of wrapping round. The lower limit
    // is written as a subtraction because 2147483648 does not fit an int before the minus sign is
    // applied.
    EXPECT_EQ(StringUtilsEX::toInt("99999999999999999999"), 2147483647);
    EXPECT_EQ(StringUtilsEX::toInt("-99999999999999999999"), -2147483647 - 1);

    EXPECT_FLOAT_EQ(StringUtilsEX::toFloat(""), 0.0f);
    EXPECT_FLOAT_EQ(StringUtilsEX::toFloat(" 1.25xyz"), 1.25f);
    EXPECT_FLOAT_EQ(StringUtilsEX::toFloat("-2e-1"), -0.2f);
    EXPECT_FLOAT_EQ(StringUtilsEX::toFloat("nan"), 0.0f);

    // Only these two texts (and the empty one) are false: "False" is true.
    for (const char* text : {"", "0", "false"}) EXPECT_FALSE(StringUtilsEX::toBool(text)) << text;
    // Text is compared without trimming, so " 0" is true, although the number conversions above
    // skip leading spaces.
    for (const char* text : {"False", "1", "true", "no", " 0"}) EXPECT_TRUE(StringUtilsEX::toBool(text)) << text;
}

TEST(StringUtilsEXTest, SplitKeepsEmptyPiecesAndTheLastOne)
{
    struct Case {
        const char* text;
        const char* delimiters;
        std::vector<std::string> pieces;
    };
    // Three commas in "a,,b," give four pieces, but empty text gives none rather than one empty
    // piece. Each character of the delimiter string separates on its own.
    const Case cases[] = {
        {"a,,b,", ",", {"a", "", "b", ""}},
        {"", ",", {}},
        {",", ",", {"", ""}},
        {"abc", ",", {"abc"}},
        {"1;2,3", ",;", {"1", "2", "3"}},
    };
    for (const Case& c : cases) {
        // The entry already in the vector must survive, because split appends and does not clear
        // its output.
        std::vector<std::string> out = {"kept"};
        StringUtilsEX::split(c.text, c.delimiters, out);
        std::vector<std::string> expected = {"kept"};
        expected.insert(expected.end(), c.pieces.begin(), c.pieces.end());
        EXPECT_EQ(out, expected) << c.text;
    }
}

} // namespace
} // namespace pw
