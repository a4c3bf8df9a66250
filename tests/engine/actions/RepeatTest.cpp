// Repeats: a counted repeat ends after exactly its count, carrying the time left
// at each boundary into the next round; the loading spinner's 4294967295 turns
// go on in effect for ever; RepeatForever restarts without losing time.
#include "ActionTestFixture.h"

using namespace pw;
using pw::test::ActionTest;

namespace {

using RepeatTest = ActionTest;

TEST_F(RepeatTest, RunsItsCountCarryingLeftoverTimeIntoTheNextRound)
{
    RefPtr<Node> node = makeNode();
    int rounds = 0;
    Repeat* repeat =
        Repeat::create(Sequence::create(MoveBy::create(0.5f, {10.0f, 0.0f}), CallFunc::create([&] { ++rounds; })), 3);
    EXPECT_DOUBLE_EQ(repeat->getDuration(), 1.5);
    run(repeat, node.get());

    const float dt = 0.2f;
    step(3, dt); // 0.6 s: one round done, 0.1 s into the second
    EXPECT_EQ(rounds, 1);
    EXPECT_NEAR(node->getPositionX(), 12.0f, 1e-4f);
    step(4, dt); // 1.4 s
    EXPECT_EQ(rounds, 2);
    EXPECT_NEAR(node->getPositionX(), 28.0f, 1e-4f);
    step(1, dt); // 1.6 s passes the end at 1.5 s
    EXPECT_EQ(rounds, 3);
    EXPECT_NEAR(node->getPositionX(), 30.0f, 1e-4f);
    EXPECT_EQ(manager()->getNumberOfRunningActionsInTarget(node.get()), 0u);
}

TEST_F(RepeatTest, TheSpinnersHugeCountNeitherOverflowsNorEnds)
{
    RefPtr<Node> spinner = makeNode();
    Repeat* spin = Repeat::create(EaseCubicInOut::create(RotateBy::create(2.0f, 360.0f)), 4294967295u);
    EXPECT_DOUBLE_EQ(spin->getDuration(), 4294967295.0 * 2.0);
    run(spin, spinner.get());
    step(600); // ten seconds: five turns
    EXPECT_EQ(spin->getCompletedCount(), 5u);
    EXPECT_NEAR(spinner->getRotation(), 1800.0f, 1e-2f);
    EXPECT_EQ(manager()->getNumberOfRunningActionsInTarget(spinner.get()), 1u);
}

TEST_F(RepeatTest, RepeatForeverRestartsWithoutLosingTime)
{
    RefPtr<Node> node = makeNode();
    RepeatForever* bob = RepeatForever::create(MoveBy::create(0.5f, {10.0f, 0.0f}));
    run(bob, node.get());
    step(3, 0.2f);
    EXPECT_EQ(bob->getCompletedCount(), 1u);
    EXPECT_NEAR(node->getPositionX(), 12.0f, 1e-4f);
    step(6000);
    EXPECT_EQ(bob->getCompletedCount(), 201u); // 0.6 s + 100 s
    EXPECT_EQ(manager()->getNumberOfRunningActionsInTarget(node.get()), 1u);
}

TEST_F(RepeatTest, InstantsRepeatOncePerStepForEverOrAllAtOnceWhenCounted)
{
    RefPtr<Node> node = makeNode();
    int forever = 0;
    int counted = 0;
    run(RepeatForever::create(Sequence::create(CallFunc::create([&] { ++forever; }))), node.get());
    run(Repeat::create(CallFunc::create([&] { ++counted; }), 4), node.get());
    step(3);
    EXPECT_EQ(forever, 3);
    EXPECT_EQ(counted, 4);
}

} // namespace
