// The one file layout of every persistent game file: compact JSON plus a line
// feed, scrambled as a whole. A damaged or foreign file must read as "nothing"
// (the caller keeps its defaults) and a failed write must keep the old file.
#include "data/ValueHelper.h"

#include <string>

#include <gtest/gtest.h>

#include "engine/platform/AtomicWrite.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/ScratchDir.h"

namespace pw {
namespace {

using test::ScratchDir;

// Works on its own copy, so the caller's plain text stays usable for comparison. Calling xorm
// directly, with a key of the test's choice, gives expected file bytes without going through
// encode and also allows content scrambled with a different key.
std::string scrambledWithKey(std::string bytes, std::string_view key)
{
    ValueHelper::xorm(reinterpret_cast<unsigned char*>(bytes.data()), bytes.size(),
                      reinterpret_cast<const unsigned char*>(key.data()), key.size());
    return bytes;
}

// FileUtils is one shared instance, so whatever a test changes in it would be seen by the next.
// The fixture therefore points the writable path into a scratch directory for each test, and puts
// the search paths back afterwards.
class ValueHelperFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(scratch.isValid());
        savedSearchPaths = files.getSearchPaths();
        files.setWritablePath(scratch.path() + "writable");
    }
    void TearDown() override
    {
        // The fault setting outlives a single test. Clearing it here covers a test that returns
        // early through a failed ASSERT while a fault is still set.
        setAtomicWriteFaultForTesting(AtomicWriteFault::None);
        files.setSearchPaths(savedSearchPaths);
        files.setWritablePath("");
    }

    FileUtils& files = FileUtils::getInstance();
    ScratchDir scratch;
    std::vector<std::string> savedSearchPaths;
};

TEST(ValueHelperTest, ScramblingTwiceRestoresTheBytes)
{
    std::string bytes = "{\"coins\":120}\n";
    const std::string original = bytes;
    ValueHelper::encode(bytes);
    EXPECT_NE(bytes, original);
    // Ties encode to the key that getScrambleKey reports; the file tests below build their
    // expected bytes from that key.
    EXPECT_EQ(bytes, scrambledWithKey(original, ValueHelper::getScrambleKey()));
    ValueHelper::decode(bytes);
    EXPECT_EQ(bytes, original);

    // Empty input counts as success and stays empty.
    std::string empty;
    EXPECT_TRUE(ValueHelper::encode(empty));
    EXPECT_TRUE(empty.empty());
    // "OtherK" in the damaged-file test also has six characters, so there the keys differ in
    // content and not in length.
    EXPECT_EQ(ValueHelper::getScrambleKey().size(), 6u);
}

TEST(ValueHelperTest, VariantsBecomeJsonAndBack)
{
    // Int-keyed maps are arrays indexed by key; gaps hold null.
    VariantIntMap sparse{{0, VariantValue(5)}, {2, VariantValue("c")}};
    // The array size is the highest key plus one: keys 0 and 2 give three elements, with index 1
    // filled by null.
    Json::Value array = ValueHelper::convertVariantToJsonValue(VariantValue(sparse));
    ASSERT_TRUE(array.isArray());
    ASSERT_EQ(array.size(), 3u);
    EXPECT_EQ(array[0].asInt(), 5);
    EXPECT_TRUE(array[1].isNull());
    EXPECT_EQ(array[2].asString(), "c");

    // 1.0 stays a real, 1 an integer; a float is stored as the double its text names.
    VariantValue fromText = ValueHelper::convertStringToVariant("{\"real\":1.0,\"int\":1,\"big\":4294967296}");
    const VariantMap& map = fromText.asValueMap();
    EXPECT_EQ(map.at("real").getType(), VariantValue::Type::DOUBLE);
    EXPECT_EQ(map.at("int").getType(), VariantValue::Type::INTEGER);
    // 4294967296 is 2 to the power 32 and does not fit a 32-bit int, so it is read as a double,
    // which holds it exactly.
    EXPECT_EQ(map.at("big").asDouble(), 4294967296.0);
    // Widening 0.1f directly would give about 0.10000000149, which is not equal to 0.1. The exact
    // comparison holds only if the float is written with its short text, "0.1".
    EXPECT_EQ(ValueHelper::convertStringToJson(ValueHelper::convertVariantToString(VariantValue(0.1f))).asDouble(), 0.1);
    EXPECT_EQ(ValueHelper::convertVariantToString(VariantValue()), "null\n");
    // Text that cannot be parsed gives a null value, the same result as a valid "null", so a
    // caller of this function cannot tell the two apart.
    EXPECT_TRUE(ValueHelper::convertStringToJson("{\"a\":").isNull());
}

TEST(ValueHelperTest, CleanNullRemovesEmptyEntriesDepthFirst)
{
    // Both entries are empty containers. Once they are removed the outer map is empty as well, so
    // it turns into null itself; this works only if children are cleaned before their parent is
    // judged.
    VariantMap onlyEmpty{{"units", VariantValue(VariantVector{})}, {"universe", VariantValue(VariantMap{})}};
    VariantValue gone(onlyEmpty);
    ValueHelper::cleanNull(gone);
    EXPECT_TRUE(gone.isNull());

    // The null goes at once, and the "blur" map goes because it is empty after losing its only
    // entry. Two of four elements remain and move up, so 7 ends at index 1 instead of 3: positions
    // in a list do not survive cleaning.
    VariantVector units{VariantValue(), VariantValue(VariantMap{{"id", VariantValue(3)}}),
                        VariantValue(VariantMap{{"blur", VariantValue()}}), VariantValue(7)};
    VariantValue save(VariantMap{{"black_units", VariantValue(units)}, {"flag", VariantValue(false)}});
    ValueHelper::cleanNull(save);
    const VariantMap& cleaned = save.asValueMap();
    ASSERT_EQ(cleaned.size(), 2u);
    const VariantVector& kept = cleaned.at("black_units").asValueVector();
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_EQ(kept[0].asValueMap().at("id").asInt(), 3);
    EXPECT_EQ(kept[1].asInt(), 7);
    EXPECT_FALSE(cleaned.at("flag").asBool()); // false is a value, not an empty entry
}

TEST_F(ValueHelperFileTest, FileIsCompactJsonAndALineFeedScrambledWhole)
{
    Json::Value doc;
    // "b" is filled before "a", yet the expected text starts with "a": members are written in key
    // order, not in the order they were set.
    doc["b"] = Json::Value(Json::arrayValue);
    doc["b"].append(true);
    // The writer keeps a null inside an array. Only cleanNull takes such entries out.
    doc["b"].append(Json::Value());
    doc["a"] = 1;
    const std::string plainPath = scratch.path() + "plain.json";
    const std::string scrambledPath = scratch.path() + "scrambled.data";
    ASSERT_TRUE(ValueHelper::writeJsonToFile(doc, plainPath, false));
    // Leaving out the last argument means scrambled; plain text has to be asked for with false.
    ASSERT_TRUE(ValueHelper::writeJsonToFile(doc, scrambledPath));

    const std::string text = "{\"a\":1,\"b\":[true,null]}\n";
    EXPECT_EQ(ScratchDir::read(plainPath), text);
    EXPECT_EQ(ScratchDir::read(scrambledPath), scrambledWithKey(text, ValueHelper::getScrambleKey()));
}

TEST_F(ValueHelperFileTest, EveryFileKindRoundTrips)
{
    // The catalogue: records with nested tables and text forms.
    Json::Value catalogue = ValueHelper::convertStringToJson(
        R"({"block":[{"entityID":"block_0","blockTexture":"art/b.png"}],"price":{"skip":300},)"
        R"("zoom":[{"scale":1.5,"ease":"{1.000000,1.000000}"}],"videos":["v/1.mp4"]})");
    // A typing error in the literal above would parse to null, and this check stops the test
    // before it compares nothing with nothing.
    ASSERT_TRUE(catalogue.isObject());
    const std::string cataloguePath = scratch.path() + "data/data.json";
    // The folder is made beforehand, so the round trip does not depend on whether the writer
    // creates missing folders.
    std::filesystem::create_directories(scratch.path() + "data");
    ASSERT_TRUE(ValueHelper::writeJsonToFile(catalogue, cataloguePath));
    Json::Value catalogueBack;
    ASSERT_TRUE(ValueHelper::readJsonFromFile(catalogueBack, cataloguePath));
    EXPECT_EQ(catalogueBack, catalogue);

    // The user file and a level save: variant trees with every kind the game
    // writes. Floats come back as doubles of the same value, bytes as ints.
    VariantMap chapterLevel{{"Pieces", VariantValue(3)}, {"Passed", VariantValue(true)}};
    VariantMap user{{"data_version", VariantValue(0)},
                    {"Configure", VariantValue(VariantMap{{"Coins", VariantValue(250)},
                                                          {"Name", VariantValue("ü-name")}})},
                    {"ChapterLevel", VariantValue(VariantVector{VariantValue(chapterLevel)})}};
    VariantMap unit{{"recover_pos", VariantValue("{12.000000,34.000000}")}, {"speed", VariantValue(1.5f)},
                    {"state", VariantValue(static_cast<unsigned char>(2))}};
    VariantMap save{{"black_units", VariantValue(VariantVector{VariantValue(unit)})},
                    {"universe", VariantValue(VariantMap{{"flips", VariantValue(4)}})}};

    // The same flag goes to the writer and the reader, because the file itself is not asked which
    // form it has. Each form gets its own file names, so one pass cannot read what the other
    // wrote.
    for (bool scrambled : {true, false}) {
        const std::string userPath = scratch.path() + (scrambled ? "palewayfare.data" : "user.json");
        ASSERT_TRUE(ValueHelper::writeVariantToFile(VariantValue(user), userPath, scrambled));
        VariantValue userBack;
        ASSERT_TRUE(ValueHelper::readVariantFromFile(userBack, userPath, scrambled));
        // The user tree holds only integers, booleans, text and containers, which keep their
        // types, so it can be compared whole. The save below has a float and a byte that change
        // type on the way, and is compared field by field.
        EXPECT_EQ(userBack, VariantValue(user)) << scrambled;

        const std::string savePath = scratch.path() + (scrambled ? "1_2_3.sav" : "save.json");
        ASSERT_TRUE(ValueHelper::writeVariantToFile(VariantValue(save), savePath, scrambled));
        VariantValue saveBack;
        ASSERT_TRUE(ValueHelper::readVariantFromFile(saveBack, savePath, scrambled));
        const VariantMap& unitBack = saveBack.asValueMap().at("black_units").asValueVector().at(0).asValueMap();
        EXPECT_EQ(unitBack.at("recover_pos").asString(), "{12.000000,34.000000}");
        // 1.5 is exact as a float and as a double, so widening does not disturb the equality.
        EXPECT_EQ(unitBack.at("speed"), VariantValue(1.5));
        EXPECT_EQ(unitBack.at("state"), VariantValue(2));
        EXPECT_EQ(saveBack.asValueMap().at("universe").asValueMap().at("flips").asInt(), 4);
    }
}

TEST_F(ValueHelperFileTest, RelativeNamesLiveInTheWritableDirectoryUnlessPackaged)
{
    ASSERT_TRUE(ValueHelper::writeVariantToFile(VariantValue(VariantMap{{"k", VariantValue(1)}}), "2_1_1.sav"));
    // Reading through the full path proves where the file went; reading it back by its relative
    // name alone would also succeed if both calls agreed on a wrong place.
    EXPECT_FALSE(ScratchDir::read(files.getWritablePath() + "2_1_1.sav").empty());
    VariantValue back;
    ASSERT_TRUE(ValueHelper::readVariantFromFile(back, "2_1_1.sav"));
    EXPECT_EQ(back.asValueMap().at("k").asInt(), 1);

    // A packaged file is found through the search paths.
    scratch.write("assets/res/strings.json", "{\"save\":\"Saved\"}");
    // strings.json lies in assets/res, so the bare name is found through the second entry and the
    // first has to be passed over. TearDown restores the old list.
    files.setSearchPaths({scratch.path() + "assets", scratch.path() + "assets/res"});
    Json::Value strings;
    ASSERT_TRUE(ValueHelper::readJsonFromFile(strings, "strings.json", false));
    EXPECT_EQ(strings["save"].asString(), "Saved");
}

TEST_F(ValueHelperFileTest, DamagedOrForeignFilesReadAsNothing)
{
    const std::string good = ValueHelper::convertJsonToString(
        ValueHelper::convertStringToJson(R"({"Configure":{"Coins":10},"ChapterLevel":[1,2,3]})"));
    std::string scrambledGood = good;
    ValueHelper::encode(scrambledGood);
    // Valid JSON under a valid scrambling, but with a different key: unscrambling yields bytes
    // that do not parse, and that is how the mismatch is noticed.
    std::string foreignKey = scrambledWithKey(good, "OtherK");

    struct Case {
        const char* name;
        std::string bytes;
        bool scrambled;
    };
    // A document that is just null counts as unreadable although it is valid JSON. Cutting four
    // characters from the plain text removes at least the outer closing brace. The noise is given
    // an explicit length of 6 because it begins with a zero byte, where a plain C string would
    // end. The 5000 open brackets must end in an ordinary false, not in an exception or an
    // exhausted stack.
    const Case cases[] = {
        {"empty file", "", true},
        {"null document", scrambledWithKey("null\n", ValueHelper::getScrambleKey()), true},
        {"plain null", "null\n", false},
        {"truncated scrambled", scrambledGood.substr(0, scrambledGood.size() / 2), true},
        {"truncated plain", good.substr(0, good.size() - 4), false},
        {"plain read as scrambled", good, true},
        {"scrambled read as plain", scrambledGood, false},
        {"another build's key", foreignKey, true},
        {"garbage after the value", "{\"a\":1} trailing", false},
        {"binary noise", std::string("\x00\xff\x13\x7f{\x01", 6), false},
        {"nesting past the limit", std::string(5000, '['), false},
        {"unterminated string", "{\"a\":\"abc", false},
    };
    for (const Case& c : cases) {
        const std::string path = scratch.write("bad.data", c.bytes);
        // Both outputs start with a recognisable value, because a failed read must not touch them:
        // callers load over their defaults and keep those when false comes back.
        Json::Value json("untouched");
        EXPECT_FALSE(ValueHelper::readJsonFromFile(json, path, c.scrambled)) << c.name;
        EXPECT_EQ(json.asString(), "untouched") << c.name;
        VariantValue variant(42);
        EXPECT_FALSE(ValueHelper::readVariantFromFile(variant, path, c.scrambled)) << c.name;
        EXPECT_EQ(variant.asInt(), 42) << c.name;
    }
    Json::Value json;
    EXPECT_FALSE(ValueHelper::readJsonFromFile(json, scratch.path() + "missing.data"));
    EXPECT_FALSE(ValueHelper::readJsonFromFile(json, ""));
}

TEST_F(ValueHelperFileTest, FailedWriteReturnsFalseAndKeepsTheOldFile)
{
    const std::string path = scratch.path() + "palewayfare.data";
    Json::Value old;
    old["Coins"] = 500;
    ASSERT_TRUE(ValueHelper::writeJsonToFile(old, path));
    // Raw bytes are kept for the comparison, so even a change that still parses to the same value
    // would be noticed.
    const std::string oldBytes = ScratchDir::read(path);

    Json::Value next;
    next["Coins"] = 0;
    for (AtomicWriteFault fault : {AtomicWriteFault::AfterPartialWrite, AtomicWriteFault::BeforeRename}) {
        // The fault is active for one write only and is cleared before the checks, so it cannot
        // influence them.
        setAtomicWriteFaultForTesting(fault);
        EXPECT_FALSE(ValueHelper::writeJsonToFile(next, path));
        setAtomicWriteFaultForTesting(AtomicWriteFault::None);
        EXPECT_EQ(ScratchDir::read(path), oldBytes);
        for (const std::string& name : scratch.list()) {
            // A temporary file from the interrupted write would show up here under another name.
            // The writable directory may be present, since the fixture points there.
            EXPECT_TRUE(name == "palewayfare.data" || name == "writable") << "left behind: " << name;
        }
    }

    // A place that cannot hold a file at all: its "directory" is a file.
    EXPECT_FALSE(ValueHelper::writeJsonToFile(next, path + "/child.data"));
    // After three failed writes, two by fault and one by an impossible path, the file must still
    // load with the first value, 500 and not 0.
    Json::Value back;
    ASSERT_TRUE(ValueHelper::readJsonFromFile(back, path));
    EXPECT_EQ(back["Coins"].asInt(), 500);
}

} // namespace
} // namespace pw
