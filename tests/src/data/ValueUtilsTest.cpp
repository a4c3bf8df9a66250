// Typed reads and writes on map properties and save records (VariantMap).
#include "data/ValueUtils.h"

#include <gtest/gtest.h>

namespace pw {
namespace {

TEST(ValueUtilsTest, PropertiesReadByTheVariantRulesOrTheDefault)
{
    VariantMap props{{"count", VariantValue("12")},  {"speed", VariantValue("2.5")},
                     {"off", VariantValue("0")},     {"word", VariantValue("false")},
                     {"yes", VariantValue("True")},  {"none", VariantValue()},
                     {"list", VariantValue(VariantVector{VariantValue(1)})},
                     {"pos", VariantValue("{3,4}")}, {"num", VariantValue(5)}};
    // Each default differs from the expected result, -1 against 12 or true against false, so a
    // getter that wrongly fell back to its default would fail here.
    EXPECT_EQ(ValueUtils::getInt(props, "count", -1), 12);
    EXPECT_FLOAT_EQ(ValueUtils::getFloat(props, "speed", -1), 2.5f);
    EXPECT_FALSE(ValueUtils::getBool(props, "off", true));
    EXPECT_FALSE(ValueUtils::getBool(props, "word", true));
    EXPECT_TRUE(ValueUtils::getBool(props, "yes", false));
    EXPECT_EQ(ValueUtils::getString(props, "num"), "5");
    // None and containers are no value: the default, not a silent 0.
    EXPECT_EQ(ValueUtils::getInt(props, "none", -1), -1);
    EXPECT_EQ(ValueUtils::getInt(props, "list", -1), -1);
    // hasKey reports presence only: "none" is there, yet getInt treats it as having no value. A
    // caller that needs a usable value cannot rely on hasKey.
    EXPECT_TRUE(ValueUtils::hasKey(props, "none"));
    EXPECT_FALSE(ValueUtils::hasKey(props, "missing"));
    EXPECT_EQ(ValueUtils::getVec2(props, "pos"), Vec2(3, 4));
    // The number 5 has no brace form, so the given default is returned instead of a zero vector.
    EXPECT_EQ(ValueUtils::getVec2(props, "num", Vec2(1, 1)), Vec2(1, 1));
}

TEST(ValueUtilsTest, PutsStoreTextFormsThatReadBack)
{
    VariantMap record;
    // Points, sizes and rectangles are stored as text, so the record needs no value type of its
    // own for them. Six decimals hold 12 and -3.5 exactly, which allows plain equality after
    // reading back.
    ValueUtils::putVec2(record, "recover_pos", Vec2(12, -3.5f));
    ValueUtils::putSize(record, "size", Size(40, 92));
    ValueUtils::putRect(record, "area", Rect(0, 0, 64, 64));
    ValueUtils::putInt(record, "state", 2);
    ValueUtils::putBool(record, "isShow", true);
    EXPECT_EQ(record.at("recover_pos").asString(), "{12.000000,-3.500000}");
    EXPECT_EQ(ValueUtils::getVec2(record, "recover_pos"), Vec2(12, -3.5f));
    EXPECT_EQ(ValueUtils::getSize(record, "size").height, 92.0f);
    EXPECT_EQ(ValueUtils::getRect(record, "area").size.width, 64.0f);
    EXPECT_EQ(ValueUtils::getInt(record, "state"), 2);
    EXPECT_TRUE(ValueUtils::getBool(record, "isShow"));
}

} // namespace
} // namespace pw
