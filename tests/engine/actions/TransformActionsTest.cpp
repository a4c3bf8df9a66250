// Moving, scaling and turning: a one-second move ends on frame 60 exactly on its
// end point, a move and its reverse bring a unit home, and turning to an angle
// takes the short way round.
#include <cmath>

#include "ActionTestFixture.h"

using namespace pw;
using pw::test::ActionTest;

namespace {

using TransformActionsTest = ActionTest;

TEST_F(TransformActionsTest, OneSecondMoveEndsOnItsLastFrameOnItsExactEndPoint)
{
    // 1/25 s as a float is a little under 1/25: 25 such steps fall short of one
    // second by less than the epsilon, and must still end the move.
    for (int framesPerSecond : {60, 25}) {
        SCOPED_TRACE(framesPerSecond);
        const float dt = 1.0f / static_cast<float>(framesPerSecond);
        RefPtr<Node> node = makeNode();
        const Vec2 start{10.3f, -3.7f};
        const Vec2 delta{100.1f, 40.9f};
        node->setPosition(start);
        run(MoveBy::create(1.0f, delta), node.get());
        step(framesPerSecond - 1, dt);
        EXPECT_EQ(manager()->getNumberOfRunningActionsInTarget(node.get()), 1u);
        EXPECT_NE(node->getPosition(), start + delta);
        step(1, dt);
        EXPECT_EQ(manager()->getNumberOfRunningActionsInTarget(node.get()), 0u);
        EXPECT_EQ(node->getPosition(), start + delta);
    }
}

TEST_F(TransformActionsTest, MoveByAndItsReverseBringTheNodeHome)
{
    RefPtr<Node> node = makeNode();
    node->setPosition(50.0f, 50.0f);
    MoveBy* out = MoveBy::create(0.4f, {0.0f, 40.0f});
    MoveBy* back = out->reverse();
    EXPECT_EQ(back->getDelta(), Vec2(0.0f, -40.0f));
    EXPECT_EQ(back->getDuration(), out->getDuration());
    run(Sequence::create(out, back), node.get());
    step(24);
    EXPECT_NEAR(node->getPositionY(), 90.0f, 1e-3f);
    step(24);
    EXPECT_EQ(node->getPosition(), Vec2(50.0f, 50.0f));
}

TEST_F(TransformActionsTest, MovesRunningTogetherAddUp)
{
    RefPtr<Node> node = makeNode();
    run(MoveBy::create(1.0f, {60.0f, 0.0f}), node.get());
    run(MoveBy::create(0.5f, {0.0f, 30.0f}), node.get());
    step(60);
    EXPECT_TRUE(node->getPosition().fuzzyEquals({60.0f, 30.0f}, 1e-4f));
}

struct TurnCase {
    float from;
    float to;
    float halfway; // the angle at half time, up to whole turns
};

TEST_F(TransformActionsTest, RotateToTurnsTheShortWayAndEndsOnTheAngle)
{
    const TurnCase cases[] = {
        {350.0f, 10.0f, 0.0f},    // through 0, not back round through 180
        {10.0f, 350.0f, 0.0f},
        {0.0f, 270.0f, -45.0f},   // a quarter turn anticlockwise, not three clockwise
        {720.0f, 90.0f, 45.0f},   // whole turns in the start count for nothing
        {-170.0f, 170.0f, 180.0f},
        {30.0f, 30.0f, 30.0f},
    };
    for (const TurnCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << " -> " << c.to);
        RefPtr<Node> node = makeNode();
        node->setRotation(c.from);
        run(RotateTo::create(1.0f, c.to), node.get());
        step(30);
        EXPECT_NEAR(std::remainder(node->getRotation() - c.halfway, 360.0f), 0.0f, 1e-3f);
        step(30);
        EXPECT_EQ(node->getRotation(), c.to);
    }
}

TEST_F(TransformActionsTest, ScaleActionsEndOnTheirValues)
{
    RefPtr<Node> node = makeNode();
    node->setScale(1.5f);
    run(Sequence::create(ScaleBy::create(0.5f, 2.0f), ScaleTo::create(0.5f, 0.5f, 2.0f)), node.get());
    step(30);
    EXPECT_NEAR(node->getScaleX(), 3.0f, 1e-5f);
    step(30);
    EXPECT_EQ(node->getScaleX(), 0.5f);
    EXPECT_EQ(node->getScaleY(), 2.0f);

    ScaleBy* grow = ScaleBy::create(1.0f, 4.0f, 0.5f);
    ScaleBy* shrink = grow->reverse();
    run(Sequence::create(grow, shrink), node.get());
    step(120);
    EXPECT_NEAR(node->getScaleX(), 0.5f, 1e-6f);
    EXPECT_NEAR(node->getScaleY(), 2.0f, 1e-6f);
    EXPECT_EQ(ScaleBy::create(1.0f, 0.0f)->reverse(), nullptr);
}

} // namespace
