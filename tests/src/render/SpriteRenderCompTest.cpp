// Sprite renderers on an entity in a running scene: how many passes an animation
// plays and when its end is reported, the order of the reports when one
// animation replaces another, the one-shot settings, where pictures come from,
// and the sprite's life shared between the component container and the tree.
#include "render/SpriteRenderComp.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/assets/AnimationCache.h"
#include "engine/assets/SpriteFrameCache.h"
#include "engine/base/RefPtr.h"
#include "engine/platform/ScratchDir.h"
#include "engine/render/Image.h"
#include "render/FrameAnimation.h"
#include "render/IndieAnimationCache.h"
#include "src/render/RenderTestSupport.h"

namespace pw::test {
namespace {

// A pass of "walk" is two frames of 0.1 s: 12 frames at 60 Hz.
class SpriteRenderCompTest : public RenderSceneTest {
protected:
    void SetUp() override
    {
        RenderSceneTest::SetUp();
        walk = makeAnimation(2, 0.1f);
        cache = IndieAnimationCache::create();
        cache->addAnimation("walk", walk);
        cache->addAnimation("jump", makeAnimation(3, 0.1f));
        sprite = SpriteRenderComp::createWithCache(cache);
        ASSERT_NE(sprite, nullptr);
        entity->addComp(sprite);
    }

    Animation* walk = nullptr;
    IndieAnimationCache* cache = nullptr;
    SpriteRenderComp* sprite = nullptr;
};

TEST_F(SpriteRenderCompTest, LoopCountDecidesWhenTheEndIsReported)
{
    struct Case {
        int loops;
        int framesStillRunning; // no Finished yet after this many frames
        int framesFinished;     // exactly one Finished after this many
    };
    const Case cases[] = {
        {1, 8, 20},
        {3, 30, 45},
        {0, 8, 20}, // a count of 0 still plays the first pass, which is final
        {-1, 300, -1},
    };
    StateLog log(entity);
    for (const Case& c : cases) {
        SCOPED_TRACE("loops " + std::to_string(c.loops));
        log.entries.clear();
        sprite->setLoopCount(c.loops);
        ASSERT_TRUE(sprite->runAnimationByName("walk"));
        frames(c.framesStillRunning);
        EXPECT_EQ(log.count("Finished walk"), 0);
        EXPECT_EQ(sprite->getRunningAnimationName(), "walk");
        if (c.framesFinished < 0) {
            sprite->stopRunningAnimation();
            continue;
        }
        frames(c.framesFinished - c.framesStillRunning);
        EXPECT_EQ(log.count("Finished walk"), 1);
        EXPECT_EQ(sprite->getRunningAnimationName(), "");
        frames(60);
        EXPECT_EQ(log.entries, (std::vector<std::string>{"Started walk", "Finished walk"}));
    }
}

TEST_F(SpriteRenderCompTest, EveryPassStartsAgainFromTheFirstFrame)
{
    sprite->setLoopCount(3);
    sprite->runAnimationByName("walk");
    frames(9); // 0.15 s: the second frame of the first pass
    EXPECT_TRUE(sprite->isFrameDisplayed(walk->getFrames()[1].spriteFrame.get()));
    frames(5); // 0.233 s: early in the second pass
    EXPECT_TRUE(sprite->isFrameDisplayed(walk->getFrames()[0].spriteFrame.get()));
    EXPECT_EQ(sprite->getRunningAnimation()->getPlayedCount(), 1);
}

TEST_F(SpriteRenderCompTest, ARunOverAnotherReportsTheOldEndBeforeTheNewStart)
{
    StateLog log(entity);
    // In the frame it started (its release still pending) and after some frames.
    sprite->runAnimationByName("walk");
    sprite->runAnimationByName("jump");
    frames(3);
    sprite->runAnimationByName("walk");
    EXPECT_EQ(log.entries, (std::vector<std::string>{"Started walk", "Finished walk", "Started jump",
                                                      "Finished jump", "Started walk"}));
    EXPECT_EQ(sprite->getRunningAnimationName(), "walk");
    frames(1); // late reports of the replaced ones must not clear the running one
    EXPECT_EQ(sprite->getRunningAnimationName(), "walk");
}

TEST_F(SpriteRenderCompTest, OneShotSettingsLastUntilASuccessfulRun)
{
    StateLog log(entity);
    sprite->setAnimationSpeed(2.0f);
    sprite->setLoopCount(5);
    sprite->setTweenDuration(7);
    EXPECT_FALSE(sprite->runAnimationByName("fly"));
    EXPECT_TRUE(log.entries.empty());
    EXPECT_EQ(sprite->getLoopCount(), 5);
    EXPECT_EQ(sprite->getTweenDuration(), 7);

    ASSERT_TRUE(sprite->runAnimationByName("walk"));
    EXPECT_EQ(sprite->getLoopCount(), 1);
    EXPECT_EQ(sprite->getTweenDuration(), -1);
    EXPECT_EQ(sprite->getAnimationSpeed(), 2.0f);
    EXPECT_EQ(sprite->getRunningAnimation()->getLoops(), 5);

    // An unknown name leaves the running animation alone.
    EXPECT_FALSE(sprite->runAnimationByName("fly"));
    EXPECT_EQ(sprite->getRunningAnimationName(), "walk");
    EXPECT_EQ(log.entries, (std::vector<std::string>{"Started walk"}));
}

TEST_F(SpriteRenderCompTest, SettersWhileRunningChangeTheRunningAnimation)
{
    StateLog log(entity);
    sprite->runAnimationByName("walk");
    sprite->setAnimationSpeed(2.0f); // a pass now takes 6 frames
    sprite->setLoopCount(2);
    frames(8);
    EXPECT_EQ(log.count("Finished walk"), 0);
    frames(6);
    EXPECT_EQ(log.count("Finished walk"), 1);
    // Written into the animation, not kept for the next run.
    EXPECT_EQ(sprite->getAnimationSpeed(), 1.0f);
    EXPECT_EQ(sprite->getLoopCount(), 1);
}

TEST_F(SpriteRenderCompTest, PauseHoldsTheAnimationAndStopReportsItsEnd)
{
    StateLog log(entity);
    sprite->runAnimationByName("walk");
    sprite->pauseRunningAnimation();
    frames(30);
    EXPECT_EQ(sprite->getRunningAnimationName(), "walk");
    sprite->resumeRunningAnimation();
    frames(20);
    EXPECT_EQ(log.count("Finished walk"), 1);

    sprite->runAnimationByName("jump");
    sprite->recoverNormalDisplay();
    EXPECT_EQ(log.entries.back(), "Finished jump");
    EXPECT_EQ(sprite->getRunningAnimation(), nullptr);
}

TEST_F(SpriteRenderCompTest, TheSharedCacheIsAskedAfterTheOwnTable)
{
    AnimationCache& shared = AnimationCache::getInstance();
    shared.addAnimation(makeAnimation(2, 0.1f), "walk");
    shared.addAnimation(makeAnimation(2, 0.1f), "blink");
    EXPECT_TRUE(sprite->hasAnimation("blink"));
    sprite->runAnimationByName("walk");
    EXPECT_EQ(sprite->getRunningAnimation()->getAnimation(), walk);
    sprite->runAnimationByName("blink");
    EXPECT_EQ(sprite->getRunningAnimation()->getAnimation(), shared.getAnimation("blink"));
    shared.removeAnimation("walk");
    shared.removeAnimation("blink");
}

TEST_F(SpriteRenderCompTest, TheSpriteHangsUnderItsEntityAndDiesWithItsLastHolder)
{
    StateLog log(entity);
    RefPtr<SpriteRenderComp> held(sprite);
    EXPECT_EQ(sprite->getParent(), entity);
    EXPECT_EQ(entity->getComp<RenderComp>(), sprite);
    sprite->runAnimationByName("walk");
    frames(1);
    // Ours, the container's and the parent's.
    EXPECT_EQ(sprite->getReferenceCount(), 3u);

    entity->removeComp(sprite);
    EXPECT_EQ(sprite->getParent(), nullptr);
    EXPECT_EQ(sprite->getReferenceCount(), 1u);
    EXPECT_EQ(log.entries.back(), "Finished walk"); // leaving stopped it

    // Detached now: a run reports to nobody.
    sprite->runAnimationByName("walk");
    EXPECT_EQ(log.count("Started walk"), 1);
}

TEST_F(SpriteRenderCompTest, PicturesComeFromAFileFirstThenASpriteFrame)
{
    ScratchDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(Image(20, 30, std::vector<std::uint8_t>(20 * 30 * 4, 255), false).saveToPNG(dir.path() + "both.png"));
    FileUtils::getInstance().setSearchPaths({dir.path()});
    SpriteFrameCache& frameCache = SpriteFrameCache::getInstance();
    frameCache.addSpriteFrame(makeFrames(1)[0], "both.png");
    frameCache.addSpriteFrame(makeFrames(1)[0], "frameOnly.png");

    RefPtr<SpriteRenderComp> fromFile(SpriteRenderComp::create("both.png"));
    ASSERT_TRUE(fromFile);
    EXPECT_EQ(fromFile->getContentSize(), (Size{20, 30}));
    RefPtr<SpriteRenderComp> fromFrame(SpriteRenderComp::create("frameOnly.png"));
    ASSERT_TRUE(fromFrame);
    EXPECT_EQ(fromFrame->getContentSize(), (Size{10, 10}));
    EXPECT_EQ(SpriteRenderComp::create("nothing.png"), nullptr);

    frameCache.removeSpriteFrameByName("both.png");
    frameCache.removeSpriteFrameByName("frameOnly.png");
}

TEST_F(SpriteRenderCompTest, AnimationInCacheFallsBackToTheFirstAndRefusesAnEmptyCache)
{
    RefPtr<SpriteRenderComp> named(SpriteRenderComp::createWithAnimationInCache(cache, "walk"));
    ASSERT_TRUE(named);
    EXPECT_TRUE(named->isFrameDisplayed(walk->getFrames()[0].spriteFrame.get()));
    EXPECT_EQ(named->getAnimationCache(), cache);

    // "jump" sorts before "walk": the first animation of the table.
    RefPtr<SpriteRenderComp> fallback(SpriteRenderComp::createWithAnimationInCache(cache, "absent"));
    ASSERT_TRUE(fallback);
    EXPECT_TRUE(fallback->isFrameDisplayed(cache->getAnimation("jump")->getFrames()[0].spriteFrame.get()));

    EXPECT_EQ(SpriteRenderComp::createWithAnimationInCache(IndieAnimationCache::create(), "walk"), nullptr);
}

} // namespace
} // namespace pw::test
