// Variant values as data files hand them over: the conversion table designers
// rely on ("12abc" is 12, "false" is false), containers that copy deeply, and
// the accessors that must not lose data when asked for the wrong kind.
#include "engine/base/VariantValue.h"

#include <climits>
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

namespace pw {
namespace {

using Type = VariantValue::Type;

// One row of the conversion table: a value and what each reader must return for it. There is no
// float column because the float result is checked against asDouble narrowed to float. The label
// only names the row in a failure message.
struct ConversionCase {
    const char* label;
    VariantValue value;
    int asInt;
    unsigned asUnsigned;
    double asDouble;
    bool asBool;
    std::string asString;
};

// Text is read up to the first character that cannot continue the number. Integer reading stops at
// the point or exponent instead of going through the double, so "1.5e3px" is 1 as an int but 1500
// as a double. Of the texts here only "", "0" and "false" are false; "0.0" and "FALSE" are true.
TEST(VariantValueTest, ConvertsBetweenKindsByTheTable)
{
    // Each row builds its VariantValue implicitly from the literal, so the literal's C++ type
    // picks the kind: 1.5f is a float, 0.1 a double.
    const ConversionCase cases[] = {
        {"leading digits", "12abc", 12, 12u, 12.0, true, "12abc"},
        {"no digits", "abc", 0, 0u, 0.0, true, "abc"},
        {"negative text", "-7", -7, 4294967289u, -7.0, true, "-7"},
        {"blanks and plus", "  +3.5x", 3, 3u, 3.5, true, "  +3.5x"},
        {"empty text", "", 0, 0u, 0.0, false, ""},
        {"zero text", "0", 0, 0u, 0.0, false, "0"},
        {"false text", "false", 0, 0u, 0.0, false, "false"},
        {"false is exact", "FALSE", 0, 0u, 0.0, true, "FALSE"},
        {"zero point zero is true", "0.0", 0, 0u, 0.0, true, "0.0"},
        {"leading point", ".5", 0, 0u, 0.5, true, ".5"},
        {"exponent", "1.5e3px", 1, 1u, 1500.0, true, "1.5e3px"},
        {"huge text saturates", "99999999999999999999999", INT_MAX, UINT_MAX, 1e23, true, "99999999999999999999999"},
        {"huge negative text", "-99999999999", INT_MIN, static_cast<unsigned>(INT_MIN), -99999999999.0, true,
         "-99999999999"},
        {"words are not numbers", "inf", 0, 0u, 0.0, true, "inf"},
        {"float", 1.5f, 1, 1u, 1.5, true, "1.5"},
        {"double shortest text", 0.1, 0, 0u, 0.1, true, "0.1"},
        {"whole double", 1.0, 1, 1u, 1.0, true, "1"},
        {"negative double truncates", -2.7, -2, static_cast<unsigned>(-2), -2.7, true, "-2.7"},
        {"double past int", 1e20, INT_MAX, UINT_MAX, 1e20, true, "1e+20"},
        {"zero float is false", 0.0f, 0, 0u, 0.0, false, "0"},
        {"true", true, 1, 1u, 1.0, true, "true"},
        {"false", false, 0, 0u, 0.0, false, "false"},
        {"int", 42, 42, 42u, 42.0, true, "42"},
        {"negative int wraps unsigned", -1, -1, 4294967295u, -1.0, true, "-1"},
        {"byte", static_cast<unsigned char>(200), 200, 200u, 200.0, true, "200"},
        {"none", VariantValue(), 0, 0u, 0.0, false, ""},
        {"vector", VariantVector{1, 2}, 0, 0u, 0.0, false, ""},
        {"map", VariantMap{{"a", 1}}, 0, 0u, 0.0, false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(c.value.asInt(), c.asInt);
        // Negative numbers wrap: -7 gives 4294967296 - 7 = 4294967289. Those below the int range
        // clamp to INT_MIN first, so "-99999999999" gives 2147483648. Large positive ones stop at
        // UINT_MAX.
        EXPECT_EQ(c.value.asUnsignedInt(), c.asUnsigned);
        EXPECT_DOUBLE_EQ(c.value.asDouble(), c.asDouble);
        EXPECT_FLOAT_EQ(c.value.asFloat(), static_cast<float>(c.asDouble));
        EXPECT_EQ(c.value.asBool(), c.asBool);
        EXPECT_EQ(c.value.asString(), c.asString);
    }
}

TEST(VariantValueTest, NonNumbersReadZeroNotGarbage)
{
    // Converting NaN or an out-of-range double to an integer is undefined in C++, so the readers
    // have to settle these cases before any cast.
    EXPECT_EQ(VariantValue(std::numeric_limits<double>::quiet_NaN()).asInt(), 0);
    EXPECT_EQ(VariantValue(std::numeric_limits<float>::quiet_NaN()).asUnsignedInt(), 0u);
    EXPECT_EQ(VariantValue(-std::numeric_limits<double>::infinity()).asInt(), INT_MIN);
    // The C library's strtod accepts "nan" and "inf" as numbers, but here such words must read as
    // zero.
    EXPECT_EQ(VariantValue("nan").asDouble(), 0.0);
    EXPECT_EQ(VariantValue("-").asDouble(), 0.0);
    EXPECT_EQ(VariantValue(".").asDouble(), 0.0);
    // Digits that overflow a double still give infinity, unlike the word "inf", and digits that
    // underflow give zero.
    EXPECT_TRUE(std::isinf(VariantValue("1e999").asDouble()));
    EXPECT_EQ(VariantValue("1e-999").asDouble(), 0.0);
}

TEST(VariantValueTest, BytesClampToTheirRange)
{
    // A plain cast would keep the low eight bits and give 44 for 300 and 251 for -5.
    EXPECT_EQ(VariantValue(300).asByte(), 255);
    EXPECT_EQ(VariantValue(-5).asByte(), 0);
    EXPECT_EQ(VariantValue("128x").asByte(), 128);
    EXPECT_EQ(VariantValue("1000").asByte(), 255);
    // The fraction is cut off, not rounded up to 255.
    EXPECT_EQ(VariantValue(254.9).asByte(), 254);
    EXPECT_EQ(VariantValue(true).asByte(), 1);
}

TEST(VariantValueTest, WideIntegersKeepTheirValue)
{
    // A loop count of 4294967295 must survive a trip through a value.
    VariantValue forever(4294967295u);
    // The value does not fit an int, so it is held as a double, which represents every 32-bit
    // integer exactly.
    EXPECT_EQ(forever.getType(), Type::DOUBLE);
    EXPECT_EQ(forever.asUnsignedInt(), 4294967295u);
    EXPECT_EQ(forever.asString(), "4294967295");

    // The size of the value decides, not the width of its C++ type: a small size_t still becomes
    // an INTEGER.
    EXPECT_EQ(VariantValue(std::size_t{3}).getType(), Type::INTEGER);
    EXPECT_EQ(VariantValue(-5LL).asInt(), -5);
    EXPECT_EQ(VariantValue(1LL << 40).asDouble(), 1099511627776.0);
    EXPECT_EQ(VariantValue('A').getType(), Type::INTEGER);
}

// Overload choice is at stake here. A pointer converts to bool by a standard conversion, which C++
// prefers to building a std::string, so literals need a constructor of their own.
TEST(VariantValueTest, EachConstructorGivesItsKind)
{
    EXPECT_EQ(VariantValue().getType(), Type::NONE);
    EXPECT_TRUE(VariantValue().isNull());
    EXPECT_EQ(VariantValue(static_cast<unsigned char>(1)).getType(), Type::BYTE);
    EXPECT_EQ(VariantValue(1).getType(), Type::INTEGER);
    EXPECT_EQ(VariantValue(1.0f).getType(), Type::FLOAT);
    EXPECT_EQ(VariantValue(1.0).getType(), Type::DOUBLE);
    EXPECT_EQ(VariantValue(true).getType(), Type::BOOLEAN);
    // A string literal must not turn into a bool.
    EXPECT_EQ(VariantValue("x").getType(), Type::STRING);
    // Building a std::string from a null pointer is undefined, so null must be caught and read as
    // empty text.
    EXPECT_EQ(VariantValue(static_cast<const char*>(nullptr)).asString(), "");
    EXPECT_EQ(VariantValue(VariantVector{}).getType(), Type::VECTOR);
    EXPECT_EQ(VariantValue(VariantMap{}).getType(), Type::MAP);
    EXPECT_EQ(VariantValue(VariantIntMap{}).getType(), Type::INT_KEY_MAP);
}

TEST(VariantValueTest, CopiesAreDeepAndEqualityComparesContent)
{
    VariantMap level{{"name", "cave"}, {"doors", VariantVector{1, 2, 3}}, {"flags", VariantIntMap{{7, true}}}};
    VariantValue original(level);
    VariantValue copy = original;
    EXPECT_EQ(copy, original);

    // The write goes two levels down, where a shallow copy would still share the vector with the
    // original.
    copy.asValueMap()["doors"].asValueVector().push_back(4);
    EXPECT_EQ(original.asValueMap().at("doors").asValueVector().size(), 3u);
    EXPECT_NE(copy, original);

    VariantValue moved = std::move(copy);
    // The moved value has the three doors and the one pushed into the copy. The copy is not read
    // again after the move.
    EXPECT_EQ(moved.asValueMap().at("doors").asValueVector().size(), 4u);

    // Equality looks at the kind as well as the content, so 1, 1.0 and "1" all differ although
    // each reads as the int 1.
    EXPECT_NE(VariantValue(1), VariantValue(1.0));
    EXPECT_NE(VariantValue(1), VariantValue("1"));
    EXPECT_EQ(VariantValue(), VariantValue::Null);
    EXPECT_EQ(VariantValue(VariantIntMap{{1, "a"}}), VariantValue(VariantIntMap{{1, "a"}}));
    EXPECT_NE(VariantValue(VariantIntMap{{1, "a"}}), VariantValue(VariantIntMap{{2, "a"}}));
}

TEST(VariantValueTest, ConstContainerReadersOfAnotherKindAreEmpty)
{
    // The const matters: it selects the read-only overloads, which must leave the value an
    // INTEGER.
    const VariantValue number(5);
    EXPECT_TRUE(number.asValueMap().empty());
    EXPECT_TRUE(number.asValueVector().empty());
    EXPECT_TRUE(number.asIntKeyMap().empty());
    EXPECT_EQ(number.getType(), Type::INTEGER);
}

TEST(VariantValueTest, MutableReadersBuildFromNoneButNeverDestroyData)
{
    VariantValue tree;
    // The first call turns the empty value into a map, and later calls return that same map.
    // Indexing a new key inserts a NONE value, which the chained call turns into a vector or an
    // int-keyed map in the same way.
    tree.asValueMap()["score"] = 10;
    tree.asValueMap()["items"].asValueVector().push_back("key");
    tree.asValueMap()["slots"].asIntKeyMap()[3] = "sword";
    EXPECT_EQ(tree.getType(), Type::MAP);
    EXPECT_EQ(tree.asValueMap().at("score").asInt(), 10);
    EXPECT_EQ(tree.asValueMap().at("items").asValueVector().at(0).asString(), "key");
    EXPECT_EQ(tree.asValueMap().at("slots").asIntKeyMap().at(3).asString(), "sword");

    VariantValue name("hero");
    // The value already holds text, so this write lands in a scratch container and is dropped,
    // leaving "hero" intact.
    name.asValueMap()["lost"] = 1;
    name.asValueVector().push_back(2);
    EXPECT_EQ(name.getType(), Type::STRING);
    EXPECT_EQ(name.asString(), "hero");
    // The scratch container handed out for the wrong kind starts empty each time.
    EXPECT_TRUE(name.asValueMap().empty());
}

TEST(VariantValueTest, ClearMakesNone)
{
    VariantValue v(VariantMap{{"a", 1}});
    // Clearing removes the kind along with the content, so the result is NONE and not an empty
    // map.
    v.clear();
    EXPECT_TRUE(v.isNull());
}

} // namespace
} // namespace pw
