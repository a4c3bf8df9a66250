// Sequences as the game writes them: the piece overlay's fade, wait and fade,
// callbacks between moves, and one effect cloned onto several nodes. The frame
// counts are exact: the game replays levels frame by frame.
#include <string>
#include <utility>
#include <vector>

#include "ActionTestFixture.h"

using namespace pw;
using pw::test::ActionTest;

namespace {

using SequenceTest = ActionTest;

TEST_F(SequenceTest, FadeWaitFadeEndsOnStep366AtSixtyFramesASecond)
{
    RefPtr<Node> overlay = makeNode();
    run(Sequence::create(FadeOut::create(0.1f), DelayTime::create(5.0f), FadeIn::create(1.0f)), overlay.get());
    EXPECT_EQ(overlay->getOpacity(), 255); // running it steps nothing

    step(6); // 0.1 s
    EXPECT_EQ(overlay->getOpacity(), 0);
    step(300); // 5.1 s: the wait is over, the fade in not begun
    EXPECT_EQ(overlay->getOpacity(), 0);
    step(59);
    EXPECT_EQ(manager()->getNumberOfRunningActionsInTarget(overlay.get()), 1u);
    EXPECT_LT(overlay->getOpacity(), 255);
    step(1); // step 366 = 6.1 s
    EXPECT_EQ(overlay->getOpacity(), 255);
    EXPECT_EQ(manager()->getNumberOfRunningActionsInTarget(overlay.get()), 0u);
}

TEST_F(SequenceTest, InstantsRunInOrderInTheStepTheSequenceReachesThem)
{
    RefPtr<Node> node = makeNode();
    node->setVisible(false);
    int frame = 0;
    std::vector<std::pair<int, std::string>> calls;
    auto mark = [&](const std::string& name) {
        return CallFunc::create([&, name] { calls.emplace_back(frame, name + (node->isVisible() ? "+" : "-")); });
    };
    run(Sequence::create(mark("a"), DelayTime::create(0.5f), mark("b"), Show::create(), mark("c"),
                         Place::create({7.0f, 8.0f}), DelayTime::create(0.5f), mark("d")),
        node.get());

    for (frame = 1; frame <= 60; ++frame) step();
    using Calls = std::vector<std::pair<int, std::string>>;
    EXPECT_EQ(calls, (Calls{{1, "a-"}, {30, "b-"}, {30, "c+"}, {60, "d+"}}));
    EXPECT_EQ(node->getPosition(), Vec2(7.0f, 8.0f));
    EXPECT_EQ(manager()->getNumberOfRunningActionsInTarget(node.get()), 0u);
}

TEST_F(SequenceTest, TimeLeftWhenAChildEndsGoesIntoTheNextInTheSameStep)
{
    RefPtr<Node> node = makeNode();
    run(Sequence::create(DelayTime::create(0.25f), MoveBy::create(0.5f, {100.0f, 0.0f})), node.get());
    const float dt = 0.2f;
    step(1, dt);
    EXPECT_EQ(node->getPositionX(), 0.0f);
    step(1, dt); // 0.4 s: 0.15 s of it belong to the move
    EXPECT_NEAR(node->getPositionX(), 30.0f, 1e-3f);
    step(1, dt);
    EXPECT_NEAR(node->getPositionX(), 70.0f, 1e-3f);
    step(1, dt); // 0.8 s passes the end at 0.75 s
    EXPECT_EQ(node->getPositionX(), 100.0f);
    EXPECT_EQ(manager()->getNumberOfRunningActionsInTarget(node.get()), 0u);
}

TEST_F(SequenceTest, CloneCopiesTheStepsNotTheProgress)
{
    RefPtr<Node> first = makeNode();
    Sequence* bob = Sequence::create(MoveBy::create(0.5f, {0.0f, 40.0f}), MoveBy::create(0.5f, {0.0f, -40.0f}));
    bob->setTag(7);
    run(bob, first.get());
    step(45);

    // Run a copy on each child of a group, as an effect does for its elements.
    RefPtr<Node> group = makeNode();
    for (int i = 0; i < 3; ++i) group->addChild(Node::create());
    for (Node* child : group->getChildren()) run(bob->clone(), child);
    step(30);
    for (Node* child : group->getChildren()) {
        EXPECT_NEAR(child->getPositionY(), 40.0f, 1e-3f); // at the top, just turning back
        ASSERT_NE(manager()->getActionByTag(7, child), nullptr);
    }
    EXPECT_EQ(first->getPositionY(), 0.0f);
    EXPECT_EQ(manager()->getNumberOfRunningActionsInTarget(first.get()), 0u);
}

} // namespace
