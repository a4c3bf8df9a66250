// Sprites from the picture names of a record: files before sprite frames, the
// first or the last entry of a list, a random entry, and no sprite for an empty
// or missing list. Each picture has its own size, which tells them apart.
#include "render/GameUtils.h"

#include <gtest/gtest.h>

#include <json/value.h>

#include <set>
#include <string>
#include <vector>

#include "engine/assets/SpriteFrameCache.h"
#include "engine/base/RefPtr.h"
#include "engine/base/ReleasePool.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/ScratchDir.h"
#include "engine/render/Image.h"
#include "engine/render/Sprite.h"

namespace pw::test {
namespace {

// Tells sprites apart by width alone, so each check reads as a number. SetUp writes three files
// into a scratch folder, puts two frames into the shared frame cache and builds one record with a
// plain string, filled lists and an empty list. The tests ask for sprites by name, by an end of a
// list and at random. The frame cache and the search paths outlive a test, so TearDown puts both
// back.
class GameUtilsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        _searchPaths = FileUtils::getInstance().getSearchPaths();
        FileUtils::getInstance().setSearchPaths({dir.path()});
        // Widths 11, 12, 13 in the list order; "b" also exists as a frame 99 wide.
        int width = 11;
        for (const char* name : {"a.png", "b.png", "c.png"}) {
            // Four bytes per pixel: the first picture, 11 x 5, needs 220.
            Image(width, 5, std::vector<std::uint8_t>(static_cast<std::size_t>(width) * 5 * 4, 255), false)
                .saveToPNG(dir.path() + name);
            ++width;
        }
        Texture2D* texture = Texture2D::createWithSize("", 128, 16);
        SpriteFrameCache::getInstance().addSpriteFrame(SpriteFrame::create(texture, Rect{0, 0, 99, 5}), "b.png");
        // No file has this name, so a sprite 77 wide can only come from the frame cache.
        SpriteFrameCache::getInstance().addSpriteFrame(SpriteFrame::create(texture, Rect{0, 0, 77, 5}), "frame.png");

        Json::Value json;
        json["texture"] = "b.png";
        // Appending to the null value that the key creates turns it into an array.
        for (const char* name : {"a.png", "b.png", "c.png"}) json["textures"].append(name);
        json["single"].append("frame.png");
        // An explicit empty array, which is a different case from the key "absent" that the record
        // never gets.
        json["empty"] = Json::Value(Json::arrayValue);
        data = GameData::create(json);
    }
    void TearDown() override
    {
        SpriteFrameCache::getInstance().removeSpriteFrameByName("b.png");
        SpriteFrameCache::getInstance().removeSpriteFrameByName("frame.png");
        ReleasePool::getInstance().clear();
        FileUtils::getInstance().setSearchPaths(_searchPaths);
    }
    // A null sprite becomes -1, a width no picture has, so tables can expect "no sprite" without a
    // null being followed.
    static float widthOf(Sprite* sprite) { return sprite ? sprite->getContentSize().width : -1.0f; }

    ScratchDir dir;
    GameDataPtr data;

private:
    std::vector<std::string> _searchPaths;
};

TEST_F(GameUtilsTest, NamesAreFilesFirstThenSpriteFrames)
{
    // 12 is the file; 99 would mean that the frame of the same name had won.
    EXPECT_EQ(widthOf(GameUtils::createSpriteWithTextureName("b.png")), 12.0f);
    EXPECT_EQ(widthOf(GameUtils::createSpriteWithTextureName("frame.png")), 77.0f);
    EXPECT_EQ(GameUtils::createSpriteWithTextureName("nothing.png"), nullptr);
    EXPECT_EQ(GameUtils::createSpriteWithTextureName(""), nullptr);
    EXPECT_EQ(widthOf(GameUtils::createSpriteFromDataTexture(data, "texture", false, false)), 12.0f);
    EXPECT_EQ(GameUtils::createSpriteFromDataTexture(data, "absent", false, false), nullptr);
}

TEST_F(GameUtilsTest, AListGivesItsFirstOrItsLastEntry)
{
    struct Case {
        const char* key;
        bool useFirst;
        float width; // -1: no sprite
    };
    // With one entry, first and last are the same picture, hence 77 twice for "single".
    const Case cases[] = {
        {"textures", true, 11.0f}, {"textures", false, 13.0f}, {"single", true, 77.0f},
        {"single", false, 77.0f},  {"empty", true, -1.0f},     {"empty", false, -1.0f},
        {"absent", false, -1.0f},  {"texture", false, -1.0f}, // a plain string is no list
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + (c.useFirst ? " first" : " last"));
        EXPECT_EQ(widthOf(GameUtils::createSpriteFromDataTextures(data, c.key, c.useFirst, true)), c.width);
    }
}

TEST_F(GameUtilsTest, RandomPicturesComeFromTheWholeListAndRepeatWithTheSeed)
{
    GameUtils::setRandomSeed(7);
    auto draw = [this] { return widthOf(GameUtils::createSpriteWithRandomTexture(data, "textures", false, false)); };
    std::vector<float> first;
    for (int i = 0; i < 60; ++i) first.push_back(draw());
    // With even draws, 60 tries miss a given picture with a chance of (2/3)^60, about 3 in 100
    // billion, so a missing width points to an entry that is never picked.
    EXPECT_EQ(std::set<float>(first.begin(), first.end()), (std::set<float>{11.0f, 12.0f, 13.0f}));
    GameUtils::setRandomSeed(7);
    // Setting the seed again restarts the sequence, so draw must run in the same order as before,
    // with no other random call in between.
    for (float width : first) EXPECT_EQ(draw(), width);
    EXPECT_EQ(GameUtils::createSpriteWithRandomTexture(data, "empty", false, false), nullptr);
}

} // namespace
} // namespace pw::test
