// Movement timing exact to the step: when movements end and loop, the tween
// into a movement, speed, frame events and their indices, pausing, and
// callbacks that start another movement in the middle of an update.
#include "engine/armature/ArmatureAnimation.h"

#include <gtest/gtest.h>

#include "engine/armature/Armature.h"
#include "engine/armature/ArmatureTestFiles.h"
#include "engine/render/Sprite.h"

namespace pw {
namespace {

using namespace pw::test;

// Plays the movements of one test armature by calling update() with fixed time steps, then checks
// which events were reported and where the bones ended up. Two callbacks set by the fixture turn
// movement and frame events into text stamped with the current step, so a test can compare a whole
// history at once. The log and the step counter run on through a test, so a test that times
// another movement from step 1 clears both before calling play() again. In "once" and "cycle" one
// kFrame step at speed 1 moves the root by one unit, so its x reads as the frame number.
struct Heard {
    int step;
    std::string what; // "START once", "hit 15/16", ...
    // Compares both step and text, so an event with the right words on the wrong step still fails
    // the vector comparisons below.
    bool operator==(const Heard&) const = default;
};

// GoogleTest finds this through the namespace of Heard and prints a failed comparison as
// "30:COMPLETE once" rather than as raw bytes.
std::ostream& operator<<(std::ostream& out, const Heard& h) { return out << h.step << ":" << h.what; }

const char* nameOf(MovementEventType type)
{
    // There is no default label, so a compiler can warn when an enumerator is added without a name
    // here. The return after the switch covers values outside the enumerators.
    switch (type) {
    case MovementEventType::START: return "START";
    case MovementEventType::COMPLETE: return "COMPLETE";
    case MovementEventType::LOOP_COMPLETE: return "LOOP_COMPLETE";
    }
    return "?";
}

class ArmatureAnimationTest : public ArmatureFilesTest {
protected:
    // The order matters: the file must be registered before create() can find "dummy", and the
    // armature must exist before its animation can take the callbacks.
    void SetUp() override
    {
        ArmatureFilesTest::SetUp();
        ASSERT_TRUE(ArmatureDataManager::getInstance().addArmatureFileInfo("anim/dummy.ExportJson"));
        armature = Armature::create("dummy");
        ASSERT_TRUE(armature);
        // Only the test holds it, so letting go of it really frees it.
        ReleasePool::getInstance().clear();
        animation = armature->getAnimation();
        animation->setMovementEventCallFunc([this](Armature* a, MovementEventType type, const std::string& id) {
            EXPECT_EQ(a, armature.get());
            heard.push_back({steps, std::string(nameOf(type)) + " " + id});
        });
        // Frame events are logged as bone, event, the key's own frame and the frame reached, as in
        // "arm hit 15/16". They share one log with the movement events, which keeps the order
        // between the two kinds visible.
        animation->setFrameEventCallFunc([this](Bone* bone, const std::string& event, int origin, int current) {
            heard.push_back({steps, bone->getBoneName() + " " + event + " " + std::to_string(origin) + "/" +
                                        std::to_string(current)});
        });
    }
    void TearDown() override
    {
        // Lets go of the armature while the base fixture it was built on still stands, the reverse
        // of SetUp().
        armature.reset();
        ArmatureFilesTest::TearDown();
    }

    void step(int count = 1, float dt = kFrame)
    {
        for (int i = 0; i < count; ++i) {
            // Counted before the update, so events from the first update carry step 1 and an event
            // on the last of 30 steps carries 30.
            ++steps;
            armature->update(dt);
        }
    }
    // The step on which the movement event arrives, or -1 within `limit` steps.
    int stepsUntil(const std::string& what, int limit, float dt = kFrame)
    {
        // The result is the step stored with the event, counted from the last reset of `steps`,
        // not from this call. The whole log is searched after each step, so an older entry with
        // the same text would be returned at once; clear `heard` first if there may be one.
        for (int i = 0; i < limit; ++i) {
            step(1, dt);
            for (const Heard& h : heard) {
                if (h.what == what) return h.step;
            }
        }
        return -1;
    }
    float rootX() const { return armature->getBone("root")->getPose().x; }
    std::vector<Heard> movementEvents() const
    {
        std::vector<Heard> out;
        for (const Heard& h : heard) {
            // Tells movement events by the movement's name after a space, which frame events such
            // as "arm swing 0/1" do not contain. Only these three names are known here, so events
            // of "fade" would be left out.
            if (h.what.find(" once") != std::string::npos || h.what.find(" cycle") != std::string::npos ||
                h.what.find(" pose") != std::string::npos)
                out.push_back(h);
        }
        return out;
    }

    RefPtr<Armature> armature;
    // Borrowed from the armature and holding no reference, so it is of use only while `armature`
    // is set.
    ArmatureAnimation* animation = nullptr;
    std::vector<Heard> heard;
    int steps = 0;
};

TEST_F(ArmatureAnimationTest, AMovementPlayedOnceCompletesOnItsLastStepAndReportsItOnce)
{
    ASSERT_TRUE(animation->play("once", 0));
    // The first frame is shown at once; nothing is reported inside play().
    EXPECT_EQ(rootX(), 0.0f);
    EXPECT_TRUE(heard.empty());
    EXPECT_EQ(animation->getCurrentMovementID(), "once");

    step(15);
    EXPECT_NEAR(rootX(), 15.0f, 1e-3f);
    step(14);
    EXPECT_FALSE(animation->isComplete());
    EXPECT_TRUE(animation->isPlaying());
    step();
    // The end is reached on step 30, not on a step after it: step 29 still counted as playing. The
    // pose is then compared exactly, because a finished movement rests on its last key without
    // rounding left over.
    EXPECT_TRUE(animation->isComplete());
    EXPECT_FALSE(animation->isPlaying());
    EXPECT_EQ(rootX(), 30.0f);
    // A second's worth of further updates must neither report the end again nor move the root from
    // 30.
    step(60);
    EXPECT_EQ(heard, (std::vector<Heard>{{1, "START once"}, {30, "COMPLETE once"}}));
    EXPECT_EQ(rootX(), 30.0f);
}

TEST_F(ArmatureAnimationTest, StepsToTheEndFollowFrameRateSpeedAndStep)
{
    struct Case {
        float dt;
        float speed;
        int expected;
    };
    // 1/50 s is 1.2 frames, which float steps reach a hair short of 30 after 25.
    const Case cases[] = {{1.0f / 60, 1.0f, 30}, {1.0f / 60, 2.0f, 15}, {1.0f / 60, 0.5f, 60},
                          {1.0f / 50, 1.0f, 25}, {1.0f / 30, 1.0f, 15}, {1.0f / 25, 1.0f, 13}};
    // The expected count is 30 frames divided by the frames per step, rounded up. At 1/25 s a step
    // is 2.4 frames: 12 steps reach 28.8, so the end comes on step 13. At speed 0.5 a step is half
    // a frame, which gives 60.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "dt " << c.dt << " speed " << c.speed);
        heard.clear();
        steps = 0;
        animation->setSpeedScale(c.speed);
        ASSERT_TRUE(animation->play("once", 0));
        EXPECT_EQ(stepsUntil("COMPLETE once", 200, c.dt), c.expected);
    }
}

TEST_F(ArmatureAnimationTest, ALoopingMovementReportsEachPassAndNeverCompletes)
{
    ASSERT_TRUE(animation->play("cycle", 0));
    step(90);
    EXPECT_EQ(movementEvents(), (std::vector<Heard>{{1, "START cycle"},
                                                    {30, "LOOP_COMPLETE cycle"},
                                                    {60, "LOOP_COMPLETE cycle"},
                                                    {90, "LOOP_COMPLETE cycle"}}));
    // A looping movement reports LOOP_COMPLETE in place of COMPLETE, so code that waits for
    // COMPLETE or isComplete() would wait for ever on it.
    EXPECT_TRUE(animation->isPlaying());
    EXPECT_FALSE(animation->isComplete());
    // Each pass starts again from the first frame.
    EXPECT_NEAR(rootX(), 0.0f, 1e-3f);
    step(10);
    EXPECT_NEAR(rootX(), 10.0f, 1e-3f);
}

TEST_F(ArmatureAnimationTest, TheLoopArgumentOverridesTheMovementsOwnFlag)
{
    // The third argument decides looping: 0 makes the looping "cycle" end after one pass, and 1
    // makes "once" go round. The second argument is the length of the tween, here none.
    ASSERT_TRUE(animation->play("cycle", 0, 0));
    EXPECT_EQ(stepsUntil("COMPLETE cycle", 100), 30);

    heard.clear();
    steps = 0;
    ASSERT_TRUE(animation->play("once", 0, 1));
    step(60);
    EXPECT_EQ(movementEvents(),
              (std::vector<Heard>{{1, "START once"}, {30, "LOOP_COMPLETE once"}, {60, "LOOP_COMPLETE once"}}));
}

TEST_F(ArmatureAnimationTest, TweenInBlendsFromTheCurrentPoseAndReachesTheFirstFrameOnItsLastStep)
{
    ASSERT_TRUE(animation->play("once", 0));
    step(20);
    ASSERT_NEAR(rootX(), 20.0f, 1e-3f);

    // "pose" tweens in over its own 10 frames: root to x 100, arm to 90°.
    heard.clear();
    steps = 0;
    ASSERT_TRUE(animation->play("pose"));
    EXPECT_TRUE(animation->isTweening());
    // Its pictures show from the start of the tween.
    EXPECT_EQ(armature->getBone("arm")->getDisplayIndex(), 1);
    // Halfway through the tween the root is halfway between where it stood and the new first
    // frame: 20 + (100 - 20) * 5 / 10 = 60. The arm is at 45 of its 90 degrees.
    step(5);
    EXPECT_NEAR(rootX(), 60.0f, 1e-3f);
    EXPECT_NEAR(armature->getBone("arm")->getPose().rotation, 45.0f, 1e-3f);
    step(4);
    EXPECT_TRUE(animation->isTweening());
    step();
    EXPECT_FALSE(animation->isTweening());
    EXPECT_NEAR(rootX(), 100.0f, 1e-3f);
    EXPECT_NEAR(armature->getBone("arm")->getPose().rotation, 90.0f, 1e-3f);
    // Then the movement's own 10 frames.
    EXPECT_EQ(stepsUntil("COMPLETE pose", 100), 20);
    // START belongs to the first step of the tween, not to the first step after it, so the
    // reported span includes the tween: 10 steps of blending and 10 of movement.
    EXPECT_EQ(movementEvents(), (std::vector<Heard>{{1, "START pose"}, {20, "COMPLETE pose"}}));

    // An explicit 0 jumps straight to the first frame.
    ASSERT_TRUE(animation->play("once", 0));
    EXPECT_EQ(rootX(), 0.0f);
}

TEST_F(ArmatureAnimationTest, FrameEventsCarryTheirKeyFrameAndTheFrameReached)
{
    ASSERT_TRUE(animation->play("cycle", 0));
    step(31);
    // On step 30 the playhead wraps to 0, and the end of the pass is reported before the new
    // pass's key at 0, both in the same update. Step 31 is included to show that this key is not
    // reported a second time when the playhead goes from 0 to 1.
    EXPECT_EQ(heard, (std::vector<Heard>{{1, "START cycle"},
                                         {1, "arm swing 0/1"},
                                         {15, "arm hit 15/15"},
                                         {30, "LOOP_COMPLETE cycle"},
                                         {30, "arm swing 0/0"}}));

    // At four frames a step the key at 15 is passed between frames 12 and 16.
    heard.clear();
    steps = 0;
    animation->setSpeedScale(4.0f);
    ASSERT_TRUE(animation->play("cycle", 0));
    step(4);
    // The second number is where the playhead landed, four frames on per step: 4 after the first
    // and 16 after the fourth. A handler that needs the key itself must read the first number.
    EXPECT_EQ(heard, (std::vector<Heard>{{1, "START cycle"}, {1, "arm swing 0/4"}, {4, "arm hit 15/16"}}));
}

TEST_F(ArmatureAnimationTest, PauseHoldsTimeEvenAcrossPlay)
{
    ASSERT_TRUE(animation->play("once", 0));
    step(10);
    animation->pause();
    EXPECT_FALSE(animation->isPlaying());
    step(100);
    EXPECT_NEAR(rootX(), 10.0f, 1e-3f);
    animation->resume();
    // Paused updates still count as steps here: 10 played, 100 held and the 20 frames that were
    // left make 130.
    EXPECT_EQ(stepsUntil("COMPLETE once", 100), 130);

    // A movement played while paused waits, START included.
    heard.clear();
    animation->pause();
    ASSERT_TRUE(animation->play("cycle", 0));
    step(5);
    EXPECT_TRUE(heard.empty());
    animation->resume();
    step();
    // The counter was not reset, so this is step 136. What matters is that START comes with the
    // first update after resume(), not with play() or with the held steps.
    EXPECT_EQ(movementEvents(), (std::vector<Heard>{{steps, "START cycle"}}));
}

TEST_F(ArmatureAnimationTest, ACallbackMayStartAnotherMovementMidUpdate)
{
    // On each pass's end, switch to "once": the frame-0 event of the pass that
    // would have followed in the same update is not delivered.
    animation->setMovementEventCallFunc([this](Armature* a, MovementEventType type, const std::string& id) {
        heard.push_back({steps, std::string(nameOf(type)) + " " + id});
        if (type == MovementEventType::LOOP_COMPLETE) {
            // Called from inside the armature's update(), so the animation must cope with its
            // current movement being replaced before the callback returns.
            EXPECT_TRUE(a->getAnimation()->play("once", 0));
        }
        if (type == MovementEventType::COMPLETE) a->getAnimation()->stop();
    });
    ASSERT_TRUE(animation->play("cycle", 0));
    step(30);
    EXPECT_EQ(animation->getCurrentMovementID(), "once");
    // The new movement shows its first frame at once but gets no time from the update that started
    // it. Its START comes on step 31 and its end on step 60, a full 30 steps after the switch.
    EXPECT_EQ(rootX(), 0.0f);
    EXPECT_EQ(heard.back(), (Heard{30, "LOOP_COMPLETE cycle"}));
    step(30);
    EXPECT_EQ(movementEvents(), (std::vector<Heard>{{1, "START cycle"},
                                                    {30, "LOOP_COMPLETE cycle"},
                                                    {31, "START once"},
                                                    {60, "COMPLETE once"}}));
    EXPECT_EQ(animation->getCurrentMovementID(), "");
    EXPECT_FALSE(animation->isPlaying());

    // A callback may also let go of the armature: it lives until its update ends.
    animation->setMovementEventCallFunc([this](Armature*, MovementEventType, const std::string&) {
        armature.reset();
    });
    ASSERT_TRUE(animation->play("once", 0));
    // Taken before the update because the callback empties `armature`, the only reference, on
    // START. Once update() returns the object is gone, so `raw` must not be used again.
    Armature* raw = armature.get();
    raw->update(kFrame);
    EXPECT_FALSE(armature);
}

TEST_F(ArmatureAnimationTest, UnknownMovementsChangeNothing)
{
    ASSERT_TRUE(animation->play("cycle", 0));
    step(5);
    EXPECT_FALSE(animation->play("dance"));
    // The file has four movements, so 4 is the first index past the end. A refused call must not
    // restart or halt "cycle": five steps before and five after bring the root to 10.
    EXPECT_FALSE(animation->playWithIndex(4));
    EXPECT_FALSE(animation->playWithIndex(-1));
    EXPECT_EQ(animation->getCurrentMovementID(), "cycle");
    EXPECT_TRUE(animation->hasMovement("cycle"));
    EXPECT_FALSE(animation->hasMovement("dance"));
    step(5);
    EXPECT_NEAR(rootX(), 10.0f, 1e-3f);

    ASSERT_TRUE(animation->playWithIndex(0, 0));
    EXPECT_EQ(animation->getCurrentMovementID(), "once");
    animation->stop();
    EXPECT_EQ(animation->getCurrentMovementID(), "");
    // After stop() updates move nothing, and the bones keep the pose they had, here the first
    // frame shown by playWithIndex().
    step(10);
    EXPECT_EQ(rootX(), 0.0f);
}

TEST_F(ArmatureAnimationTest, SteppedKeysSwitchPicturesAndOpacity)
{
    Bone* head = armature->getBone("head");
    ASSERT_TRUE(animation->play("fade", 0));
    EXPECT_EQ(head->getDisplayedOpacity(), 200);
    // Nothing is blended between these keys: on frame 9 the opacity is still the full 200 of the
    // first key, and the change comes whole on frame 10.
    step(9);
    EXPECT_EQ(head->getDisplayedOpacity(), 200);
    EXPECT_TRUE(head->getDisplay()->isVisible());
    step();
    // Index -1 means no picture. The bone's sprite stays and is only hidden, so getDisplay() can
    // still be called on it, and the key at frame 20 shows it again.
    EXPECT_EQ(head->getDisplayIndex(), -1);
    EXPECT_FALSE(head->getDisplay()->isVisible());
    step(10);
    EXPECT_EQ(head->getDisplayIndex(), 0);
    EXPECT_TRUE(head->getDisplay()->isVisible());
    EXPECT_EQ(head->getDisplayedOpacity(), 100);
}

} // namespace
} // namespace pw
