// The frame animation on a plain sprite: its speed factor, jumping to a frame
// before and during a run, the flip it applies, when its end is reported, and
// what a clone carries over.
#include "render/FrameAnimation.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/render/Sprite.h"
#include "src/render/RenderTestSupport.h"

namespace pw::test {
namespace {

// Four frames of 0.1 s: a pass lasts 24 frames at 60 Hz.
class FrameAnimationTest : public RenderSceneTest {
protected:
    void SetUp() override
    {
        RenderSceneTest::SetUp();
        animation = makeAnimation(4, 0.1f);
        sprite = Sprite::create();
        scene->addChild(sprite);
    }
    bool shows(int frame) const
    {
        return sprite->isFrameDisplayed(animation->getFrames()[static_cast<std::size_t>(frame)].spriteFrame.get());
    }
    // Ends are logged in the fixture: animations still running end at tear-down.
    FrameAnimation* start(FrameAnimation* action)
    {
        action->setFinishedCallFunc([this](FrameAnimation* a) { ends.push_back(a->getName()); });
        sprite->runAction(action);
        return action;
    }

    RefPtr<Animation> animation;
    Sprite* sprite = nullptr;
    std::vector<std::string> ends;
};

TEST_F(FrameAnimationTest, SpeedScalesTheTimeOfEveryStep)
{
    FrameAnimation* action = FrameAnimation::create(animation.get());
    action->setName("fast");
    action->setSpeed(2.0f);
    start(action);
    frames(7); // 0.233 s at double speed: frame 2
    EXPECT_TRUE(shows(2));
    frames(6);
    EXPECT_EQ(ends, (std::vector<std::string>{"fast"}));
}

TEST_F(FrameAnimationTest, SetFrameIndexMakesThatFrameTheNextOneShown)
{
    // Before the run: the start keeps the time the jump set.
    FrameAnimation* before = FrameAnimation::create(animation.get());
    before->setFrameIndex(2);
    start(before);
    frames(1);
    EXPECT_TRUE(shows(2));
    EXPECT_NEAR(before->getElapsed(), 0.2 + 1.0 / 60.0, 1e-5);

    // During the run, also backwards; out of range changes nothing.
    frames(4);
    before->setFrameIndex(0);
    frames(1);
    EXPECT_TRUE(shows(0));
    before->setFrameIndex(4);
    before->setFrameIndex(-1);
    frames(1);
    EXPECT_TRUE(shows(0));
    EXPECT_TRUE(ends.empty());
}

TEST_F(FrameAnimationTest, TheEndIsReportedOnceWhenTheRunnerLetsGo)
{
    FrameAnimation* stopped = FrameAnimation::create(animation.get());
    stopped->setName("stopped");
    start(stopped);
    frames(2);
    sprite->stopAction(stopped);
    EXPECT_EQ(ends, (std::vector<std::string>{"stopped"}));

    // The sprite going away ends its animation too.
    FrameAnimation* orphaned = FrameAnimation::create(animation.get());
    orphaned->setName("orphaned");
    start(orphaned);
    frames(1);
    sprite->removeFromParent();
    frames(1);
    EXPECT_EQ(ends, (std::vector<std::string>{"stopped", "orphaned"}));
}

TEST_F(FrameAnimationTest, FlipIsAppliedAtTheStartAndAnEndedFrameStays)
{
    FrameAnimation* action = FrameAnimation::create(animation.get());
    action->setFlippedX(true);
    start(action);
    EXPECT_TRUE(sprite->isFlippedX());
    frames(30);
    ASSERT_EQ(ends.size(), 1u);
    // Restore-original-frame is off: the last frame stays on show.
    EXPECT_FALSE(animation->getRestoreOriginalFrame());
    EXPECT_TRUE(shows(3));
}

TEST_F(FrameAnimationTest, ACloneCarriesNameFlipLoopsAndCallbackButNotSpeedOrPasses)
{
    FrameAnimation* original = FrameAnimation::create(animation.get());
    original->setName("walk");
    original->setFlippedX(true);
    original->setLoops(-1);
    original->setSpeed(3.0f);
    start(original);
    frames(30); // more than one pass at triple speed
    EXPECT_GE(original->getPlayedCount(), 3);

    FrameAnimation* copy = original->clone();
    EXPECT_EQ(copy->getAnimation(), animation.get());
    EXPECT_EQ(copy->getName(), "walk");
    EXPECT_TRUE(copy->isFlippedX());
    EXPECT_EQ(copy->getLoops(), -1);
    EXPECT_EQ(copy->getSpeed(), 1.0f);
    EXPECT_EQ(copy->getPlayedCount(), 0);
    sprite->stopAction(original);
    Sprite* other = Sprite::create();
    scene->addChild(other);
    other->runAction(copy);
    other->stopAction(copy);
    EXPECT_EQ(ends, (std::vector<std::string>{"walk", "walk"}));
}

} // namespace
} // namespace pw::test
