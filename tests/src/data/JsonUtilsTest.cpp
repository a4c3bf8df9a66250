// Typed reads from hand-edited JSON: whatever kind a member turns out to be, a
// getter answers with a value or the default and never throws.
#include "data/JsonUtils.h"

#include <gtest/gtest.h>

#include "data/ValueHelper.h"

namespace pw {
namespace {

TEST(JsonUtilsTest, EveryKindOfMemberReadsLenientlyOrAsTheDefault)
{
    // Three numbers test the limits: 1e300 fits neither int nor float, 4294967295 is one below 2
    // to the power 32 and too large for int, and 9007199254740993 is one above 2 to the power 53,
    // too large for int and too fine for float.
    const Json::Value doc = ValueHelper::convertStringToJson(R"({
        "int": 7, "neg": -3, "real": 2.75, "huge": 1e300, "bigInt": 9007199254740993,
        "uint": 4294967295, "true": true, "false": false, "numText": "12abc", "text": "hello",
        "zeroText": "0", "falseText": "false", "null": null, "array": [1, 2], "object": {"a": 1}
    })");
    ASSERT_TRUE(doc.isObject());

    struct Case {
        const char* key;
        int asInt;
        float asFloat;
        bool asBool;
        const char* asString;
    };
    // Defaults used below: -1, -1.5, true (so a default shows), "def".
    const Case cases[] = {
        {"int", 7, 7.0f, true, "7"},
        {"neg", -3, -3.0f, true, "-3"},
        {"real", 2, 2.75f, true, "2.75"},
        {"huge", -1, -1.5f, true, "1e+300"},
        {"bigInt", -1, 9007199254740993.0f, true, "9007199254740993"},
        {"uint", -1, 4294967295.0f, true, "4294967295"},
        {"true", 1, 1.0f, true, "true"},
        {"false", 0, 0.0f, false, "false"},
        {"numText", 12, 12.0f, true, "12abc"},
        {"text", 0, 0.0f, true, "hello"},
        {"zeroText", 0, 0.0f, false, "0"},
        {"falseText", 0, 0.0f, false, "false"},
        {"null", -1, -1.5f, true, "def"},
        {"array", -1, -1.5f, true, "def"},
        {"object", -1, -1.5f, true, "def"},
        {"missing", -1, -1.5f, true, "def"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(JsonUtils::getInt(doc, c.key, -1), c.asInt) << c.key;
        EXPECT_FLOAT_EQ(JsonUtils::getFloat(doc, c.key, -1.5f), c.asFloat) << c.key;
        // The texts "0" and "false" are false, but "hello" is true although it reads as 0 through
        // getInt. GameData::getBool differs: it goes through the integer.
        EXPECT_EQ(JsonUtils::getBool(doc, c.key, true), c.asBool) << c.key;
        EXPECT_EQ(JsonUtils::getString(doc, c.key, "def"), c.asString) << c.key;
    }
    // C++ converts a string literal to bool more readily than to std::string, so this checks that
    // a literal default really gives a text back.
    EXPECT_EQ(JsonUtils::get(doc, "missing", "plain"), "plain");
}

TEST(JsonUtilsTest, ContainersThatAreNotObjectsHaveNoKeys)
{
    // "0" could pass for an index. On the array it must still count as a key that is not there,
    // and not as the first element.
    for (const char* text : {"[1,2,3]", "\"text\"", "12", "null", "true"}) {
        const Json::Value v = ValueHelper::convertStringToJson(text);
        EXPECT_FALSE(JsonUtils::hasKey(v, "0")) << text;
        EXPECT_EQ(JsonUtils::getInt(v, "0", 5), 5) << text;
        EXPECT_EQ(JsonUtils::getVec2(v, "0", Vec2(1, 2)), Vec2(1, 2)) << text;
        EXPECT_TRUE(JsonUtils::getMember(v, "0").isNull()) << text;
    }
    const Json::Value array = ValueHelper::convertStringToJson("[10]");
    EXPECT_EQ(JsonUtils::getElement(array, 0).asInt(), 10);
    EXPECT_TRUE(JsonUtils::getElement(array, 1).isNull());
    // Index 1 is just past the end of the one-element array and -1 lies before it; both give null,
    // as does indexing into a text.
    EXPECT_TRUE(JsonUtils::getElement(array, -1).isNull());
    EXPECT_TRUE(JsonUtils::getElement(Json::Value("x"), 0).isNull());
}

TEST(JsonUtilsTest, PutsStoreTextFormsAndLeaveNonObjectsAlone)
{
    // The record begins as null, and the first put turns it into an object.
    Json::Value record;
    JsonUtils::putVec2(record, "pos", Vec2(3, 4));
    JsonUtils::putSize(record, "size", Size(64, 32));
    JsonUtils::putRect(record, "area", Rect(1, 2, 3, 4));
    JsonUtils::putFloat(record, "speed", 0.1f);
    JsonUtils::putBool(record, "on", true);
    JsonUtils::putInt(record, "n", 9);
    JsonUtils::putString(record, "name", "raft");
    // Vectors are stored as text with six decimals, in the same braces that getVec2 reads back.
    EXPECT_EQ(record["pos"].asString(), "{3.000000,4.000000}");
    EXPECT_EQ(JsonUtils::getVec2(record, "pos"), Vec2(3, 4));
    EXPECT_EQ(JsonUtils::getSize(record, "size").width, 64.0f);
    EXPECT_EQ(JsonUtils::getRect(record, "area").size.height, 4.0f);
    // Widening 0.1f directly to double would give about 0.1000000015. The exact match with 0.1
    // shows that the short decimal value is stored.
    EXPECT_EQ(record["speed"].asDouble(), 0.1);
    EXPECT_TRUE(JsonUtils::getBool(record, "on"));
    EXPECT_EQ(JsonUtils::getInt(record, "n"), 9);
    EXPECT_EQ(JsonUtils::getString(record, "name"), "raft");
    // A malformed text form reads as the default, not as zero.
    JsonUtils::putString(record, "pos", "{3,");
    EXPECT_EQ(JsonUtils::getVec2(record, "pos", Vec2(-1, -1)), Vec2(-1, -1));

    Json::Value array(Json::arrayValue);
    // Unlike the null record above, an array is not turned into an object: the put does nothing
    // and the array stays empty.
    JsonUtils::putInt(array, "n", 1);
    EXPECT_TRUE(array.isArray());
    EXPECT_EQ(array.size(), 0u);
}

} // namespace
} // namespace pw
