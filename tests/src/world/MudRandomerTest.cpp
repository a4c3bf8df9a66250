// The weighted mud pictures: draws by the probability table, broken records
// that make no pictures, pictures from files and from sheet frames, and the
// opacity a picture starts with in each world.
#include "world/MudRandomer.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>

#include "data/ValueHelper.h"
#include "engine/assets/SpriteFrame.h"
#include "engine/assets/SpriteFrameCache.h"
#include "engine/render/Sprite.h"
#include "tests/src/world/TerrainTestWorld.h"

namespace pw {
namespace {

// Builds randomers from JSON text or a catalogue name, then checks either the numbers they draw or
// the sprites they return. record() turns a text into game data, and shares() measures a long run
// of draws against expected portions. Randomers made without a world are enough for most checks
// here; the last test makes two worlds, because the starting opacity depends on which one is
// current.
class MudRandomerTest : public test::TerrainTestWorld {
protected:
    bool wantsPhysics() const override { return false; }

    static GameDataPtr record(const std::string& json)
    {
        // A parse failure is reported with its text by EXPECT, since an ASSERT macro can only
        // return from a void function.
        const Json::Value value = ValueHelper::convertStringToJson(json);
        EXPECT_TRUE(value.isObject()) << json;
        return GameData::create(value);
    }

    // Share of each picture number among many draws (-1 counted apart).
    static std::vector<double> shares(const MudRandomer* randomer, int first, int count, int& misses)
    {
        // With 30000 draws the standard error of a share near 1/3 is about 0.003, so a tolerance
        // of 0.02 leaves ample room for chance.
        constexpr int kDraws = 30000;
        std::vector<int> hits(static_cast<std::size_t>(count), 0);
        misses = 0;
        for (int i = 0; i < kDraws; ++i) {
            // Shifts the number to a slot: with first 5, picture 6 lands in slot 1, while a draw
            // of -1 gives -6 and counts as a miss.
            const int picture = randomer->getRandomMudIndex() - first;
            if (picture >= 0 && picture < count) ++hits[static_cast<std::size_t>(picture)];
            else ++misses;
        }
        std::vector<double> result;
        for (int n : hits) result.push_back(static_cast<double>(n) / kDraws);
        return result;
    }
};

TEST_F(MudRandomerTest, DrawsFollowTheWeightsAndNeverReachPicturesPastThem)
{
    // A fixed seed makes draws from the drand48 family repeat from run to run.
    srand48(11);
    // Three pictures but two weights: 0.5 / 0.75 gives 2/3 for picture 5, 0.25 / 0.75 gives 1/3
    // for picture 6, and picture 7 has no share.
    const MudRandomer* weighted =
        MudRandomer::create(nullptr, record(R"({"path":"m","startIndex":5,"count":3,"probability":[0.5,0.25]})"));
    EXPECT_FLOAT_EQ(weighted->getTotalWeight(), 0.75f);
    int misses = 0;
    const std::vector<double> drawn = shares(weighted, 5, 3, misses);
    EXPECT_NEAR(drawn[0], 2.0 / 3.0, 0.02);
    EXPECT_NEAR(drawn[1], 1.0 / 3.0, 0.02);
    EXPECT_EQ(drawn[2], 0.0);
    EXPECT_EQ(misses, 0);

    // Without a table every picture weighs the same, and without startIndex the numbers begin at
    // 0.
    const MudRandomer* even = MudRandomer::create(nullptr, record(R"({"path":"m","count":4})"));
    for (double share : shares(even, 0, 4, misses)) EXPECT_NEAR(share, 0.25, 0.02);
    EXPECT_EQ(misses, 0);
}

TEST_F(MudRandomerTest, BrokenRecordsMakeNoPictures)
{
    const char* const records[] = {
        R"({"path":"m"})",                       // no count
        R"({"path":"m","count":-3})",
        R"({"path":"m","count":2000000000})",    // would allocate for ever
        R"({"path":"../outside","count":2})",
        R"({"path":"/etc","count":2})",
        R"({"count":2})",                        // "/0.png" would be absolute
        R"({"path":"mud/side","count":2,"createType":7})",
    };
    for (const char* json : records) {
        // Even a broken record yields an object; the failure shows only as a null sprite.
        const MudRandomer* randomer = MudRandomer::create(nullptr, record(json));
        EXPECT_EQ(randomer->createRandomMud(), nullptr) << json;
    }
    const MudRandomer* none = MudRandomer::create(nullptr, nullptr);
    EXPECT_EQ(none->getRandomMudIndex(), -1);
    EXPECT_EQ(MudRandomer::createFromCatalogue(nullptr, "noSuchMud")->getCount(), 0);
}

TEST_F(MudRandomerTest, PicturesComeFromFilesOrSheetFrames)
{
    const MudRandomer* files = MudRandomer::createFromCatalogue(nullptr, "sideMud");
    EXPECT_EQ(files->getMudName(2), "mud/side/2.png");
    Sprite* mud = files->createMudWithIndex(2);
    ASSERT_NE(mud, nullptr);
    EXPECT_EQ(mud->getTexture(), textureOf("mud/side/2.png"));
    EXPECT_EQ(files->createMudWithIndex(9), nullptr) << "no such file";
    EXPECT_EQ(files->createMudWithIndex(-1), nullptr) << "a draw that fell on nothing";

    // The cache key has the same path/number.png form as a file name; startIndex 1 with count 1
    // forces the draw to that one frame.
    SpriteFrame* frame = SpriteFrame::create(textureOf("mud/side/0.png"), Rect{0, 0, 2, 2});
    SpriteFrameCache::getInstance().addSpriteFrame(frame, "sheetmud/1.png");
    const MudRandomer* frames =
        MudRandomer::create(nullptr, record(R"({"path":"sheetmud","startIndex":1,"count":1,"createType":1})"));
    Sprite* framed = frames->createRandomMud();
    ASSERT_NE(framed, nullptr);
    EXPECT_EQ(framed->getSpriteFrame(), frame);
    // The cache is shared by the whole process, so the entry must not stay behind for later tests.
    SpriteFrameCache::getInstance().removeSpriteFrameByName("sheetmud/1.png");
}

TEST_F(MudRandomerTest, PicturesStartShownOnlyInTheCurrentWorld)
{
    makeWorlds(2, 2);
    ASSERT_TRUE(black->isCurrent());
    // A fixed index gives both worlds the same picture, so only the world can account for a
    // different opacity.
    Sprite* shown = MudRandomer::createFromCatalogue(black, "sideMud")->createMudWithIndex(0);
    Sprite* hidden = MudRandomer::createFromCatalogue(white, "sideMud")->createMudWithIndex(0);
    ASSERT_NE(shown, nullptr);
    ASSERT_NE(hidden, nullptr);
    EXPECT_EQ(shown->getOpacity(), 255);
    EXPECT_EQ(hidden->getOpacity(), 0);
}

} // namespace
} // namespace pw
