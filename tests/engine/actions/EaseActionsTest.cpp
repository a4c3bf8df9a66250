// Each ease action bends its action's progress by its own curve and still ends
// on the action's end value; an eased sequence still runs its callbacks.
#include <functional>
#include <string>
#include <vector>

#include "ActionTestFixture.h"
#include "engine/actions/EaseCurves.h"

using namespace pw;
using pw::test::ActionTest;

namespace {

using EaseActionsTest = ActionTest;

// One row of the table: wrap puts the ease around a given action, and curve is the plain function
// its progress must match. The name labels a failure through SCOPED_TRACE.
struct EaseCase {
    const char* name;
    std::function<ActionInterval*(ActionInterval*)> wrap;
    std::function<float(float)> curve;
};

TEST_F(EaseActionsTest, EachEaseFollowsItsCurveAndEndsOnTheEndValue)
{
    // The first elastic row passes no period to create() but compares with 0.3, which pins the
    // default; the 0.45 row shows that a given period is used.
    const EaseCase cases[] = {
        {"EaseSineIn", [](ActionInterval* a) { return EaseSineIn::create(a); }, ease::sineIn},
        {"EaseSineOut", [](ActionInterval* a) { return EaseSineOut::create(a); }, ease::sineOut},
        {"EaseSineInOut", [](ActionInterval* a) { return EaseSineInOut::create(a); }, ease::sineInOut},
        {"EaseCircleIn", [](ActionInterval* a) { return EaseCircleIn::create(a); }, ease::circleIn},
        {"EaseCircleOut", [](ActionInterval* a) { return EaseCircleOut::create(a); }, ease::circleOut},
        {"EaseCubicInOut", [](ActionInterval* a) { return EaseCubicInOut::create(a); }, ease::cubicInOut},
        {"EaseElasticInOut", [](ActionInterval* a) { return EaseElasticInOut::create(a); },
         [](float t) { return ease::elasticInOut(t, 0.3f); }},
        {"EaseElasticInOut 0.45", [](ActionInterval* a) { return EaseElasticInOut::create(a, 0.45f); },
         [](float t) { return ease::elasticInOut(t, 0.45f); }},
        {"EaseIn 3", [](ActionInterval* a) { return EaseIn::create(a, 3.0f); },
         [](float t) { return ease::rateIn(t, 3.0f); }},
        {"EaseOut 3", [](ActionInterval* a) { return EaseOut::create(a, 3.0f); },
         [](float t) { return ease::rateOut(t, 3.0f); }},
        {"EaseInOut 2", [](ActionInterval* a) { return EaseInOut::create(a, 2.0f); },
         [](float t) { return ease::rateInOut(t, 2.0f); }},
    };
    for (const EaseCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh node per case starts at x = 0, so the position is simply 100 times the eased
        // progress.
        RefPtr<Node> node = makeNode();
        ActionInterval* eased = c.wrap(MoveTo::create(1.0f, {100.0f, 0.0f}));
        // A clone must keep the curve and its parameter.
        run(eased->clone(), node.get());
        // 15 of 60 steps put linear time at 0.25. EaseIn with rate 3, for example, should then
        // stand at 100 * 0.25³, about 1.56. The remaining 45 steps must finish the move, and the
        // end value is compared exactly because no curve may leave a remainder.
        step(15);
        EXPECT_NEAR(node->getPositionX(), 100.0f * c.curve(0.25f), 1e-3f);
        EXPECT_EQ(stepsUntilIdle(node.get()), 45);
        EXPECT_EQ(node->getPositionX(), 100.0f);
    }
}

TEST_F(EaseActionsTest, AnEasedSequenceRunsItsCallbacksWhenEasedTimeReachesThem)
{
    RefPtr<Node> node = makeNode();
    std::vector<std::string> calls;
    // The sequence lasts one second, with "mid" at its half and "end" at its very end, so the ease
    // decides on which step each callback is reached.
    run(EaseIn::create(Sequence::create(DelayTime::create(0.5f), CallFunc::create([&] { calls.push_back("mid"); }),
                                        DelayTime::create(0.5f), CallFunc::create([&] { calls.push_back("end"); })),
                       2.0f),
        node.get());
    step(42); // eased time 0.7² = 0.49
    EXPECT_TRUE(calls.empty());
    // Step 43 gives (43/60)² = 0.51, just past the half, so "mid" runs now, although without the
    // ease it would be due around step 30. The 17 steps left complete the 60, and the last one
    // runs "end".
    step(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"mid"}));
    EXPECT_EQ(stepsUntilIdle(node.get()), 17);
    EXPECT_EQ(calls, (std::vector<std::string>{"mid", "end"}));
}

TEST_F(EaseActionsTest, ReversesSwapInAndOut)
{
    // The move is never run; it only gives the eases something to reverse. The casts check the
    // type of the reversed ease, not its motion.
    MoveBy* move = MoveBy::create(1.0f, {10.0f, 0.0f});
    EXPECT_NE(dynamic_cast<EaseSineOut*>(EaseSineIn::create(move)->reverse()), nullptr);
    EXPECT_NE(dynamic_cast<EaseCircleIn*>(EaseCircleOut::create(move)->reverse()), nullptr);
    EXPECT_NE(dynamic_cast<EaseOut*>(EaseIn::create(move, 2.0f)->reverse()), nullptr);
    // An ease reverses by reversing its inner action too, so an inner action without a reverse
    // makes the whole result null, and callers must check for it.
    EXPECT_EQ(EaseSineIn::create(MoveTo::create(1.0f, {}))->reverse(), nullptr); // MoveTo has none
}

} // namespace
