// Animation lists in both layouts, read against the frames already in the
// sprite-frame cache: timing from the units, frames that are not there skipped.
#include "engine/assets/AnimationCache.h"

#include <gtest/gtest.h>

#include "engine/assets/ImageBytes.h"
#include "engine/assets/SpriteFrameCache.h"
#include "engine/assets/TextureCache.h"
#include "engine/base/ReleasePool.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/ScratchDir.h"

namespace pw {
namespace {

using namespace pw::test;

// Loads animation lists from a scratch folder into the shared animation cache and checks which
// entries survive and with what timing. The strings built here are a sheet of three frames and a
// list that names that sheet, so loading the list also brings the frames into the sprite-frame
// cache, where the animations find them by name. Both caches are singletons, which is why the
// fixture empties them before and after each test. Further tests cover lists that are refused and
// animations added by hand.
std::string plist(const std::string& body)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>" + body + "</dict></plist>";
}

// One untrimmed, unrotated 16 × 16 frame in the top row, starting at x: 16 gives
// "{{16,0},{16,16}}". The sheet places three at 0, 16 and 32, which end at 48 and so fit the 64 ×
// 16 picture.
std::string frameEntry(const std::string& name, int x)
{
    return "<key>" + name + "</key><dict><key>frame</key><string>{{" + std::to_string(x) +
           ",0},{16,16}}</string><key>offset</key><string>{0,0}</string>"
           "<key>rotated</key><false/><key>sourceSize</key><string>{16,16}</string></dict>";
}

const std::string kWalkSheet = plist("<key>frames</key><dict>" + frameEntry("walk1.png", 0) +
                                     frameEntry("walk2.png", 16) + frameEntry("walk3.png", 32) +
                                     "</dict><key>metadata</key><dict><key>format</key><integer>2</integer>"
                                     "<key>textureFileName</key><string>walk.png</string></dict>");

// "walk" shows the layout with a dict per frame and "delayPerUnit", "blink" the one with bare
// names and "delay". The other four entries each have something wrong: one missing frame, no frame
// that exists, a negative delay, and a string where a dict belongs. The second sheet named at the
// end is never written, and the list must load all the same.
const std::string kAnimationList = plist(R"(
  <key>animations</key><dict>
    <key>walk</key><dict>
      <key>frames</key><array>
        <dict><key>spriteframe</key><string>walk1.png</string><key>delayUnits</key><real>1</real></dict>
        <dict><key>spriteframe</key><string>walk2.png</string><key>delayUnits</key><integer>2</integer></dict>
        <dict><key>spriteframe</key><string>walk3.png</string></dict>
      </array>
      <key>delayPerUnit</key><real>0.1</real>
      <key>loops</key><integer>3</integer>
      <key>restoreOriginalFrame</key><true/>
    </dict>
    <key>blink</key><dict>
      <key>frames</key><array><string>walk3.png</string><string>walk1.png</string></array>
      <key>delay</key><real>0.25</real>
    </dict>
    <key>gappy</key><dict>
      <key>frames</key><array>
        <dict><key>spriteframe</key><string>walk1.png</string></dict>
        <dict><key>spriteframe</key><string>fly1.png</string></dict>
        <dict><key>spriteframe</key><string>walk2.png</string><key>delayUnits</key><real>-3</real></dict>
      </array>
      <key>delayPerUnit</key><real>0.5</real>
      <key>loops</key><integer>-1</integer>
    </dict>
    <key>ghost</key><dict>
      <key>frames</key><array><string>fly1.png</string><string>fly2.png</string></array>
      <key>delay</key><real>0.1</real>
    </dict>
    <key>backwards</key><dict>
      <key>frames</key><array><string>walk1.png</string></array>
      <key>delay</key><real>-1</real>
    </dict>
    <key>not_a_dict</key><string>walk</string>
  </dict>
  <key>properties</key><dict>
    <key>format</key><integer>2</integer>
    <key>spritesheets</key><array><string>walk.plist</string><string>../outside.plist</string></array>
  </dict>)");

class AnimationCacheTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(scratch.isValid());
        // Saved before the next line replaces them, so that TearDown can put them back for
        // whatever test runs next in the process.
        savedSearchPaths = FileUtils::getInstance().getSearchPaths();
        FileUtils::getInstance().setSearchPaths({scratch.path()});
        animations.removeAllAnimations();
        SpriteFrameCache::getInstance().removeAllSpriteFrames();
        scratch.write("anim/walk.plist", kWalkSheet);
        scratch.write("anim/walk.png", makePng(64, 16));
        scratch.write("anim/hero_anims.plist", kAnimationList);
    }
    void TearDown() override
    {
        // Users go before what they use: animations hold counted references to sprite frames, so
        // they are dropped first, and the textures go last.
        animations.removeAllAnimations();
        SpriteFrameCache::getInstance().removeAllSpriteFrames();
        ReleasePool::getInstance().clear();
        TextureCache::getInstance().removeAllTextures();
        FileUtils::getInstance().setSearchPaths(savedSearchPaths);
    }

    AnimationCache& animations = AnimationCache::getInstance();
    ScratchDir scratch;
    std::vector<std::string> savedSearchPaths;
};

TEST_F(AnimationCacheTest, ReadsBothLayoutsWithTheSheetsTheyName)
{
    ASSERT_TRUE(animations.addAnimationsWithFile("anim/hero_anims.plist"));
    SpriteFrameCache& frames = SpriteFrameCache::getInstance();
    // Nothing here loaded the sheet directly, so this shows that the list did, and that
    // "walk.plist" was found beside the list in anim/. It must hold before the pointer comparisons
    // below, which would also pass with null on both sides.
    ASSERT_NE(frames.getSpriteFrameByName("walk1.png"), nullptr);

    Animation* walk = animations.getAnimation("walk");
    ASSERT_NE(walk, nullptr);
    ASSERT_EQ(walk->getFrames().size(), 3u);
    EXPECT_EQ(walk->getFrames()[0].spriteFrame.get(), frames.getSpriteFrameByName("walk1.png"));
    EXPECT_EQ(walk->getFrames()[1].delayUnits, 2.0f);
    EXPECT_EQ(walk->getFrames()[2].delayUnits, 1.0f);
    // Units 1 + 2 + 1, the last by default, make 4; at 0.1 seconds each that is 0.4. The three
    // loops are not counted, so the duration is that of one pass.
    EXPECT_FLOAT_EQ(walk->getTotalDelayUnits(), 4.0f);
    EXPECT_FLOAT_EQ(walk->getDelayPerUnit(), 0.1f);
    EXPECT_FLOAT_EQ(walk->getDuration(), 0.4f);
    EXPECT_EQ(walk->getLoops(), 3u);
    EXPECT_TRUE(walk->getRestoreOriginalFrame());
    // Still one reference after getAnimation has handed out the pointer: the caller gets no share,
    // and needs a RefPtr to keep the animation beyond its entry in the cache.
    EXPECT_EQ(walk->getReferenceCount(), 1u);

    Animation* blink = animations.getAnimation("blink");
    ASSERT_NE(blink, nullptr);
    ASSERT_EQ(blink->getFrames().size(), 2u);
    EXPECT_EQ(blink->getFrames()[0].spriteFrame.get(), frames.getSpriteFrameByName("walk3.png"));
    // Two bare names count one unit each: 2 × 0.25. Loops and restoring are not given, so the
    // defaults follow.
    EXPECT_FLOAT_EQ(blink->getDuration(), 0.5f);
    EXPECT_EQ(blink->getLoops(), 1u);
    EXPECT_FALSE(blink->getRestoreOriginalFrame());
}

TEST_F(AnimationCacheTest, SkipsWhatIsNotThere)
{
    ASSERT_TRUE(animations.addAnimationsWithFile("anim/hero_anims.plist"));
    Animation* gappy = animations.getAnimation("gappy");
    ASSERT_NE(gappy, nullptr);
    // Three entries, of which fly1.png is in no sheet; the rest close up, so walk2.png moves to
    // index 1.
    ASSERT_EQ(gappy->getFrames().size(), 2u);
    EXPECT_EQ(gappy->getFrames()[1].spriteFrame.get(), SpriteFrameCache::getInstance().getSpriteFrameByName("walk2.png"));
    EXPECT_EQ(gappy->getFrames()[1].delayUnits, 1.0f); // a negative unit count reads as 1
    EXPECT_FLOAT_EQ(gappy->getDuration(), 1.0f);
    // The file's -1 wraps round in the unsigned 32-bit loop count to 2^32 - 1.
    EXPECT_EQ(gappy->getLoops(), 4294967295u);

    EXPECT_EQ(animations.getAnimation("ghost"), nullptr);
    // A negative delay drops the whole animation, while a negative unit count on one frame only
    // falls back to 1.
    EXPECT_EQ(animations.getAnimation("backwards"), nullptr);
    EXPECT_EQ(animations.getAnimation("not_a_dict"), nullptr);
    EXPECT_EQ(animations.getAnimationCount(), 3u);
}

TEST_F(AnimationCacheTest, ListsWithoutAnimationsAreRefused)
{
    // Three ways to fail: a well-formed list without an "animations" key, a text cut off in the
    // middle, and a file that was never written.
    scratch.write("anim/empty.plist", plist("<key>properties</key><dict/>"));
    scratch.write("anim/broken.plist", "<plist><dict><key>animations</key>");
    EXPECT_FALSE(animations.addAnimationsWithFile("anim/empty.plist"));
    EXPECT_FALSE(animations.addAnimationsWithFile("anim/broken.plist"));
    EXPECT_FALSE(animations.addAnimationsWithFile("anim/missing.plist"));
    EXPECT_EQ(animations.getAnimationCount(), 0u);
}

TEST_F(AnimationCacheTest, AddsGetsAndRemovesByName)
{
    ASSERT_TRUE(SpriteFrameCache::getInstance().addSpriteFramesWithFile("anim/walk.plist"));
    SpriteFrame* one = SpriteFrameCache::getInstance().getSpriteFrameByName("walk1.png");
    // The same frame may appear twice. 2 × 0.2 gives 0.4, again without the two loops.
    Animation* made = Animation::createWithSpriteFrames({one, one}, 0.2f, 2);
    animations.addAnimation(made, "twice");
    EXPECT_EQ(animations.getAnimation("twice"), made);
    EXPECT_FLOAT_EQ(made->getDuration(), 0.4f);

    Animation* other = Animation::create({{RefPtr<SpriteFrame>(one), 3.0f}}, 0.5f);
    // Adding under a name in use replaces the entry. The cache then no longer holds the first
    // animation, so its pointer is not used after this.
    animations.addAnimation(other, "twice");
    EXPECT_EQ(animations.getAnimation("twice"), other);
    EXPECT_FLOAT_EQ(other->getDuration(), 1.5f);

    EXPECT_TRUE(animations.removeAnimation("twice"));
    // With the entry gone, a second removal returns false and does nothing else.
    EXPECT_FALSE(animations.removeAnimation("twice"));
    EXPECT_EQ(animations.getAnimation("twice"), nullptr);
}

} // namespace
} // namespace pw
