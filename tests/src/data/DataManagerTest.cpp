// The catalogue as the game asks it: records by type and id, prices with their
// default, and a missing or damaged catalogue that leaves every default.
#include "data/DataManager.h"

#include <gtest/gtest.h>

#include "data/GameData.h"
#include "data/ValueHelper.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/ScratchDir.h"

namespace pw {
namespace {

using test::ScratchDir;

// Good entries sit beside wrong kinds on purpose: a text among the triggers, a text where the
// decoration array belongs, a number among the videos and among the stonehenge rows. The tests
// rely on the exact counts and positions here, so adding or moving an element changes the sizes
// and indexes they expect.
const char* kCatalogue = R"({
    "block": [{"entityID": "block_0", "blockTexture": "b0.png"}, {"entityID": "block_1", "blockTexture": "b1.png"}],
    "trigger": [{"entityID": "trigger_raft", "moveSpeed": 120}, "not a record", {"entityID": "trigger_raft", "moveSpeed": 1}],
    "character": [{"entityID": "character_hero_little_girl", "characterType": "hero"}],
    "decoration": "not an array",
    "mud": {"grassMud": {"path": "art/mud/grass", "count": 4}},
    "price": {"skip": 300, "text": "oops"},
    "achievement": {"chapter_1": "pw.ach.1"},
    "videos": ["v1", "v2", 3],
    "zoom": [{"scale": 1.5}],
    "stonehenge": {"a": ["1010", 7, "0101"]},
    "skinName": ["", "_red"]
})";

// DataManager is one shared instance and a load appends to what is there, so the catalogue is
// emptied both before and after each test. Without that, records of an earlier test would be
// counted again.
class DataManagerTest : public ::testing::Test {
protected:
    void SetUp() override { data->unload(); }
    void TearDown() override { data->unload(); }
    // Hands the parsed document straight to loadFromJson, so no file and no scrambling take part.
    // Reading from disk is tested separately through load.
    void loadText(const char* text) { data->loadFromJson(ValueHelper::convertStringToJson(text)); }

    DataManager* data = DataManager::getInstance();
};

TEST_F(DataManagerTest, RecordsAreFoundByTypeAndId)
{
    loadText(kCatalogue);
    EXPECT_EQ(data->getBlockData("block_1")["blockTexture"].asString(), "b1.png");
    EXPECT_EQ(data->getCharacterData("character_hero_little_girl")["characterType"].asString(), "hero");
    // The first of two equal ids wins.
    EXPECT_EQ(data->getTriggerData("trigger_raft")["moveSpeed"].asInt(), 120);
    // An id of one type is not found under another, and unknown ids give null.
    EXPECT_TRUE(data->getTriggerData("block_0").isNull());
    EXPECT_TRUE(data->getEntityData(EntityType::Decoration, "x").isNull());
    // None stands for no section, so even an id that exists among the blocks gives null.
    EXPECT_TRUE(data->getEntityData(EntityType::None, "block_0").isNull());
    // Of three elements the text is dropped and both equal ids are kept, which leaves two. The
    // second raft is therefore in the list although getTriggerData answers with the first.
    EXPECT_EQ(data->getEntityRecords(EntityType::Trigger).size(), 2u) << "the non-object element is skipped";
    EXPECT_TRUE(data->getEntityRecords(EntityType::Decoration).empty());

    // Callers copy a record into a GameData; changing it leaves the catalogue.
    GameDataPtr block = GameData::create(data->getBlockData("block_0"));
    block->removeKey("blockTexture");
    EXPECT_EQ(data->getBlockData("block_0")["blockTexture"].asString(), "b0.png");

    // A second load appends behind the first; unload first to reload.
    loadText(kCatalogue);
    EXPECT_EQ(data->getEntityRecords(EntityType::Block).size(), 4u);
}

TEST_F(DataManagerTest, TablesAnswerWithTheirDefaults)
{
    loadText(kCatalogue);
    EXPECT_EQ(data->getCoinPrice("skip"), 300);
    // The price table has no "recover", so the default answers: 999 when the caller names none, or
    // the caller's own 5. The default covers absent keys only; "oops" is present, has no leading
    // digits and so reads as 0, not 999.
    EXPECT_EQ(data->getCoinPrice("recover"), 999);
    EXPECT_EQ(data->getCoinPrice("recover", 5), 5);
    EXPECT_EQ(data->getCoinPrice("text"), 0) << "a text price reads as its leading number";
    EXPECT_EQ(data->getMudData("grassMud")["count"].asInt(), 4);
    EXPECT_TRUE(data->getMudData("sideMud").isNull());
    EXPECT_EQ(data->getAchievementId("chapter_1"), "pw.ach.1");
    EXPECT_EQ(data->getAchievementId("chapter_9"), "");
    // Video numbers start at 1, so 1 gives "v1", and the pair (1, 2) reaches the second entry. A
    // number in the list comes back as its text, while 0 and 40 lie outside the list and give an
    // empty text.
    EXPECT_EQ(data->getVideoURL(1), "v1");
    EXPECT_EQ(data->getVideoURL(1, 2), "v2");
    EXPECT_EQ(data->getVideoURL(3), "3");
    EXPECT_EQ(data->getVideoURL(0), "");
    EXPECT_EQ(data->getVideoURL(40), "");
    // Presets count from 0, unlike the videos. With one preset in the list, both 1 and -1 are out
    // of range and give null.
    EXPECT_DOUBLE_EQ(data->getZoomPreset(0)["scale"].asDouble(), 1.5);
    EXPECT_TRUE(data->getZoomPreset(1).isNull());
    EXPECT_TRUE(data->getZoomPreset(-1).isNull());
    // The 7 between the two rows is skipped rather than turned into text, so a pattern list can be
    // shorter than its array in the catalogue.
    EXPECT_EQ(data->getStonehengePatterns("a"), (std::vector<std::string>{"1010", "0101"}));
    EXPECT_TRUE(data->getStonehengePatterns("z").empty());
    EXPECT_EQ(data->getSkinName(1), "_red");
    EXPECT_EQ(data->getSkinName(3), "");
}

TEST_F(DataManagerTest, MissingOrDamagedCatalogueLeavesEveryDefault)
{
    ScratchDir scratch;
    ASSERT_TRUE(scratch.isValid());
    std::string good = ValueHelper::convertJsonToString(ValueHelper::convertStringToJson(kCatalogue));
    // encode works in place, so from here on `good` holds scrambled bytes. The truncated case
    // below keeps the first third of those bytes, not of the readable text.
    ValueHelper::encode(good);
    struct Case {
        const char* name;
        std::string bytes;
    };
    const Case cases[] = {
        {"truncated", good.substr(0, good.size() / 3)},
        {"plain text where scrambled is expected", kCatalogue},
        {"an array document", [] {
             // This text is valid JSON and properly scrambled, so the only thing left to refuse is
             // that its top level is an array and not an object.
             std::string s = "[1,2]\n";
             ValueHelper::encode(s);
             return s;
         }()},
        {"empty", ""},
    };
    for (const Case& c : cases) {
        data->unload();
        // Each case overwrites the same file, and the unload before it makes sure that an answer
        // can't come from the previous round.
        const std::string path = scratch.write("data/data.json", c.bytes);
        EXPECT_FALSE(data->load(path)) << c.name;
        EXPECT_FALSE(data->getIsLoaded()) << c.name;
        EXPECT_TRUE(data->getBlockData("block_0").isNull()) << c.name;
        // The catalogue says 300, so 999 shows that nothing of the damaged file was kept.
        EXPECT_EQ(data->getCoinPrice("skip"), 999) << c.name;
        EXPECT_EQ(data->getVideoURL(1), "") << c.name;
    }
    data->unload();
    EXPECT_FALSE(data->load(scratch.path() + "nothing/here.json"));

    // The real thing: written scrambled, loaded by the default read.
    ASSERT_TRUE(ValueHelper::writeJsonToFile(ValueHelper::convertStringToJson(kCatalogue), scratch.path() + "ok.json"));
    // The same catalogue that is refused above as plain text loads once it is written scrambled,
    // so the refusal depends on the form of the bytes and not on the records.
    ASSERT_TRUE(data->load(scratch.path() + "ok.json"));
    EXPECT_EQ(data->getCoinPrice("skip"), 300);
}

TEST_F(DataManagerTest, ChapterLevelArithmeticAndStoryMaps)
{
    EXPECT_EQ(DataManager::convertChapterLevelToIndex(1, 1), 1);
    // A chapter has eight levels and the index starts at 1, so the index is (chapter - 1) * 8 +
    // level: here 4 * 8 + 8 = 40.
    EXPECT_EQ(DataManager::convertChapterLevelToIndex(5, 8), 40);
    int chapter = 0;
    int level = 0;
    DataManager::convertIndexToChapterLevel(9, chapter, level);
    EXPECT_EQ(chapter, 2);
    EXPECT_EQ(level, 1);
    // The last level of a chapter is the edge case: 32 is 3 * 8 + 8, so it must give chapter 4,
    // level 8. Dividing 32 by 8 without first subtracting one would give a remainder of 0 for the
    // level.
    DataManager::convertIndexToChapterLevel(32, chapter, level);
    EXPECT_EQ(chapter, 4);
    EXPECT_EQ(level, 8);
    // The first argument picks the world, 0 for black and 1 for white; chapter and level follow in
    // the file name.
    EXPECT_EQ(DataManager::getStoryMapFileName(0, 2, 3), "map/2_3_black.tmx");
    EXPECT_EQ(DataManager::getStoryMapFileName(1, 2, 3), "map/2_3_white.tmx");

    ScratchDir scratch;
    FileUtils& files = FileUtils::getInstance();
    // The search paths belong to the shared FileUtils, so they are saved here and put back at the
    // end. In between only the scratch directory is searched, and canEnterLevel sees just the maps
    // written below.
    const std::vector<std::string> saved = files.getSearchPaths();
    files.setSearchPaths({scratch.path()});
    scratch.write("map/1_2_black.tmx", "<map/>");
    EXPECT_FALSE(DataManager::canEnterLevel(1, 2)) << "both worlds' maps are needed";
    scratch.write("map/1_2_white.tmx", "<map/>");
    EXPECT_TRUE(DataManager::canEnterLevel(1, 2));
    // With one argument the level is given by its index: 2 is chapter 1, level 2, the pair of maps
    // just written. Index 0 comes before the first level.
    EXPECT_TRUE(DataManager::canEnterLevel(2));
    EXPECT_FALSE(DataManager::canEnterLevel(0));
    EXPECT_FALSE(DataManager::canEnterLevel(1, 9));
    files.setSearchPaths(saved);
}

} // namespace
} // namespace pw
