// A renderer's own animation table loaded from an animation list: the
// animations end up in the table and not in the shared cache (whose own
// animations of the same names survive), two tables never share an animation,
// and a list without "animations" gives an empty table.
#include "render/IndieAnimationCache.h"

#include <gtest/gtest.h>

#include <json/value.h>

#include "engine/assets/AnimationCache.h"
#include "engine/assets/SpriteFrameCache.h"
#include "engine/base/RefPtr.h"
#include "engine/platform/ScratchDir.h"
#include "src/render/RenderTestSupport.h"
#include "render/SpriteRenderComp.h"

namespace pw::test {
namespace {

// Writes two animation lists to a scratch folder, loads them into tables and compares addresses to
// see who owns which animation. The frames named here are put into the shared frame cache before a
// test loads the list. The list uses both forms of an entry: "walk" has plain frame names and
// "delay", "jump" has dictionaries and "delayPerUnit". The last tests go through a sprite built
// from a record, which loads the same files by the "animationFile" key.
constexpr const char* kList = R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
  <key>animations</key><dict>
    <key>walk</key><dict>
      <key>frames</key><array><string>ia_0.png</string><string>ia_1.png</string></array>
      <key>delay</key><real>0.1</real>
    </dict>
    <key>jump</key><dict>
      <key>frames</key><array><dict><key>spriteframe</key><string>ia_1.png</string></dict></array>
      <key>delayPerUnit</key><real>0.2</real>
    </dict>
  </dict>
</dict></plist>)";

// Well-formed, so loading it fails for the lack of "animations" and not for broken text.
constexpr const char* kListWithoutAnimations = R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict><key>frames</key><dict/></dict></plist>)";

class IndieAnimationCacheTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        list = dir.write("hero/Animation.plist", kList);
        bare = dir.write("hero/Bare.plist", kListWithoutAnimations);
        // Two frames of 10 x 10 cut from one 20 x 10 texture.
        std::vector<SpriteFrame*> frames = makeFrames(2);
        SpriteFrameCache::getInstance().addSpriteFrame(frames[0], "ia_0.png");
        SpriteFrameCache::getInstance().addSpriteFrame(frames[1], "ia_1.png");
    }
    void TearDown() override
    {
        SpriteFrameCache::getInstance().removeSpriteFrameByName("ia_0.png");
        SpriteFrameCache::getInstance().removeSpriteFrameByName("ia_1.png");
        // A sprite also looks in the shared cache, so a "walk" left there by the first test would
        // let the run that must fail in the next one succeed.
        AnimationCache::getInstance().removeAnimation("walk");
        ReleasePool::getInstance().clear();
    }

    ScratchDir dir;
    std::string list;
    std::string bare;
};

TEST_F(IndieAnimationCacheTest, AnimationsMoveOutOfTheSharedCacheIntoTheTable)
{
    AnimationCache& shared = AnimationCache::getInstance();
    // Held here so that its address stays valid for the comparisons below. It has one frame, while
    // the list's "walk" has two, so the frame count also shows which one the table got.
    RefPtr<Animation> someoneElses(makeAnimation(1, 0.5f));
    // Added before the load, so that the list meets a name already taken.
    shared.addAnimation(someoneElses.get(), "walk");

    RefPtr<IndieAnimationCache> cache(IndieAnimationCache::create());
    ASSERT_TRUE(cache->loadAnimationWithFile(list));
    ASSERT_TRUE(cache->hasAnimation("walk"));
    ASSERT_TRUE(cache->hasAnimation("jump"));
    EXPECT_EQ(cache->getAnimation("walk")->getFrames().size(), 2u);
    EXPECT_FLOAT_EQ(cache->getAnimation("jump")->getDelayPerUnit(), 0.2f);
    // The order is by name and not by place in the list: "walk" is written first, but "jump" sorts
    // before it.
    EXPECT_EQ(cache->getFirstAnimation(), cache->getAnimation("jump"));

    // "jump" was not shared before the load and must not be afterwards; "walk" was, and must still
    // be the very same object.
    EXPECT_EQ(shared.getAnimation("jump"), nullptr);
    EXPECT_EQ(shared.getAnimation("walk"), someoneElses.get());
    EXPECT_NE(cache->getAnimation("walk"), someoneElses.get());

    // A second table of the same list has animations of its own.
    RefPtr<IndieAnimationCache> another(IndieAnimationCache::create());
    ASSERT_TRUE(another->loadAnimationWithFile(list));
    // Both tables are alive here, so different addresses do mean different animations.
    EXPECT_NE(another->getAnimation("walk"), cache->getAnimation("walk"));

    cache->removeAnimation("walk");
    EXPECT_EQ(cache->getAnimation("walk"), nullptr);
    EXPECT_TRUE(another->hasAnimation("walk"));
}

TEST_F(IndieAnimationCacheTest, AListWithoutAnimationsGivesAnEmptyTable)
{
    RefPtr<IndieAnimationCache> cache(IndieAnimationCache::create());
    // Two ways to fail with the same result: a file without the key, then a file that does not
    // exist.
    EXPECT_FALSE(cache->loadAnimationWithFile(bare));
    EXPECT_FALSE(cache->loadAnimationWithFile(dir.path() + "hero/Missing.plist"));
    EXPECT_EQ(cache->getFirstAnimation(), nullptr);
    EXPECT_EQ(cache->getAnimationCount(), 0u);

    // A sprite built from such a record still comes, with nothing to show or run.
    Json::Value json;
    json["animationFile"] = bare;
    RefPtr<SpriteRenderComp> sprite(SpriteRenderComp::createWithData(GameData::create(json)));
    ASSERT_TRUE(sprite);
    EXPECT_EQ(sprite->getSpriteFrame(), nullptr);
    // Neither the sprite's own table nor the shared cache has a "walk" to start.
    EXPECT_FALSE(sprite->runAnimationByName("walk"));
}

TEST_F(IndieAnimationCacheTest, ASpriteFromARecordStartsOnItsFirstAnimationAndTakesThePresentationKeys)
{
    Json::Value json;
    json["animationFile"] = list;
    json["scale"] = 3.0;
    json["anchor"] = "{0,1}";
    RefPtr<SpriteRenderComp> sprite(SpriteRenderComp::createWithData(GameData::create(json)));
    ASSERT_TRUE(sprite);
    ASSERT_NE(sprite->getAnimationCache(), nullptr);
    // "jump" has ia_1.png as its only frame, whereas starting on "walk" would show ia_0.png.
    EXPECT_EQ(sprite->getSpriteFrame(), SpriteFrameCache::getInstance().getSpriteFrameByName("ia_1.png"));
    EXPECT_TRUE(sprite->hasAnimation("walk"));
    // Loading through a record leaves the shared cache as clean as loading the table directly.
    EXPECT_EQ(AnimationCache::getInstance().getAnimation("jump"), nullptr);
    EXPECT_FLOAT_EQ(sprite->getScale(), 3.0f);
    EXPECT_EQ(sprite->getAnchorPoint(), (Vec2{0.0f, 1.0f}));
}

} // namespace
} // namespace pw::test
