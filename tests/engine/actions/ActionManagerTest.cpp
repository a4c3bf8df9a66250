// The action runner's promises: the order callbacks run in (stable across runs,
// so replays match), actions added mid-step waiting for the next step, finished
// actions let go in the step they finish, nodes dying mid-step, and pausing all
// running actions for the pause menu, then resuming exactly those.
#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "ActionTestFixture.h"

using namespace pw;
using pw::test::ActionTest;
using pw::test::WatchedNode;
using pw::test::Watched;

namespace {

using ActionManagerTest = ActionTest;

TEST_F(ActionManagerTest, TargetsStepInTheOrderTheyGotTheirFirstActionAndActionsInTheOrderAdded)
{
    std::vector<RefPtr<Node>> nodes;
    for (int i = 0; i < 24; ++i) nodes.push_back(makeNode());
    std::vector<int> order(nodes.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int>(i);
    std::shuffle(order.begin(), order.end(), std::mt19937(7));

    std::vector<std::string> calls;
    auto mark = [&calls](std::string name) { return CallFunc::create([&calls, name] { calls.push_back(name); }); };
    std::vector<std::string> expected;
    for (int i : order) {
        run(mark(std::to_string(i) + "a"), nodes[static_cast<std::size_t>(i)].get());
        expected.push_back(std::to_string(i) + "a");
    }
    // A later action on the first target still runs with that target, after its first.
    run(mark(std::to_string(order.front()) + "b"), nodes[static_cast<std::size_t>(order.front())].get());
    expected.insert(expected.begin() + 1, std::to_string(order.front()) + "b");
    step();
    EXPECT_EQ(calls, expected);
}

TEST_F(ActionManagerTest, ActionsAddedDuringAStepFirstStepInTheNext)
{
    RefPtr<Node> first = makeNode();
    RefPtr<Node> later = makeNode();
    run(CallFunc::create([&] {
            first->runAction(MoveBy::create(1.0f, {60.0f, 0.0f}));
            manager()->addAction(MoveBy::create(1.0f, {60.0f, 0.0f}), later.get(), false);
        }),
        first.get());
    run(DelayTime::create(10.0f), later.get()); // `later` steps after `first` in this very step
    first->onEnter(); // running, so that runAction does not start paused
    step();
    EXPECT_EQ(first->getPositionX(), 0.0f);
    EXPECT_EQ(later->getPositionX(), 0.0f);
    step();
    EXPECT_NEAR(first->getPositionX(), 1.0f, 1e-4f);
    EXPECT_NEAR(later->getPositionX(), 1.0f, 1e-4f);
    first->onExit();
}

TEST_F(ActionManagerTest, AFinishedActionIsReleasedInTheStepItFinishes)
{
    RefPtr<Node> node = makeNode();
    bool destroyed = false;
    RefPtr<Watched> token(new Watched(&destroyed));
    token->release(); // the RefPtr holds the only reference
    run(Sequence::create(DelayTime::create(2.0f / 60.0f), CallFunc::create([token] {})), node.get());
    token.reset();
    ReleasePool::getInstance().clear(); // only the manager holds the sequence now
    step();
    EXPECT_FALSE(destroyed);
    step();
    EXPECT_TRUE(destroyed); // released with the sequence, before any end of frame

    RefPtr<Action> stopped = MoveBy::create(1.0f, {1.0f, 1.0f});
    run(stopped.get(), node.get());
    ReleasePool::getInstance().clear();
    EXPECT_EQ(stopped->getReferenceCount(), 2u);
    node->stopAction(stopped.get());
    EXPECT_EQ(stopped->getReferenceCount(), 1u);
    EXPECT_FALSE(stopped->isRunning());
}

TEST_F(ActionManagerTest, ANodeDestroyedByAnotherNodesCallbackIsSkippedSafely)
{
    RefPtr<Node> killer = makeNode();
    RefPtr<Node> victim = makeNode();
    bool destroyed = false;
    RefPtr<Watched> token(new Watched(&destroyed));
    token->release();
    run(CallFunc::create([&] { victim.reset(); }), killer.get());
    run(Sequence::create(DelayTime::create(1.0f), CallFunc::create([token] {})), victim.get());
    token.reset();
    ReleasePool::getInstance().clear();
    step();
    EXPECT_TRUE(destroyed); // the victim's actions went with it
    step();
}

TEST_F(ActionManagerTest, ANodeLetGoByItsOwnCallbackLivesUntilItsStepEnds)
{
    bool destroyed = false;
    RefPtr<Node> holder(WatchedNode::create(&destroyed));
    bool aliveAfterLettingGo = false;
    run(CallFunc::create([&] {
            holder.reset();
            // An action may still read its node after calling out (a frame animation
            // reporting its end does).
            aliveAfterLettingGo = !destroyed;
        }),
        holder.get());
    ReleasePool::getInstance().clear();
    step();
    EXPECT_TRUE(aliveAfterLettingGo);
    EXPECT_TRUE(destroyed);
}

TEST_F(ActionManagerTest, PauseAllReturnsTheRunningTargetsAndResumeTargetsRestartsOnlyThose)
{
    RefPtr<Node> hero = makeNode();
    RefPtr<Node> cloud = makeNode();
    RefPtr<Node> menu = makeNode();
    RefPtr<Node> idle = makeNode();
    run(MoveBy::create(1.0f, {60.0f, 0.0f}), hero.get());
    run(MoveBy::create(1.0f, {60.0f, 0.0f}), cloud.get());
    manager()->addAction(MoveBy::create(1.0f, {60.0f, 0.0f}), menu.get(), true); // paused already
    manager()->pauseTarget(idle.get());

    std::vector<RefPtr<Node>> paused = manager()->pauseAllRunningActions();
    ASSERT_EQ(paused.size(), 2u);
    EXPECT_EQ(paused[0].get(), hero.get());
    EXPECT_EQ(paused[1].get(), cloud.get());
    step(10);
    EXPECT_EQ(hero->getPositionX(), 0.0f);
    EXPECT_EQ(cloud->getPositionX(), 0.0f);

    manager()->resumeTargets(paused);
    step(30);
    EXPECT_NEAR(hero->getPositionX(), 30.0f, 1e-3f);
    EXPECT_NEAR(cloud->getPositionX(), 30.0f, 1e-3f);
    EXPECT_EQ(menu->getPositionX(), 0.0f);
    EXPECT_TRUE(manager()->isTargetPaused(idle.get()));

    // A pause kept on a node without actions holds back an action run later.
    manager()->addAction(MoveBy::create(1.0f, {60.0f, 0.0f}), idle.get(), false);
    step(30);
    EXPECT_EQ(idle->getPositionX(), 0.0f);
    manager()->resumeTarget(idle.get());
    step(30);
    EXPECT_NEAR(idle->getPositionX(), 30.0f, 1e-3f);
}

TEST_F(ActionManagerTest, TagsFindAndStopTheirActions)
{
    RefPtr<Node> node = makeNode();
    for (int tag : {3, 5, 3}) {
        Action* action = DelayTime::create(1.0f);
        action->setTag(tag);
        run(action, node.get());
    }
    EXPECT_EQ(manager()->getActionByTag(5, node.get())->getTag(), 5);
    node->stopActionByTag(3);
    EXPECT_EQ(node->getNumberOfRunningActions(), 2u);
    node->stopAllActionsByTag(3);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    EXPECT_EQ(manager()->getActionByTag(3, node.get()), nullptr);

    // One action object runs on one node at a time.
    Action* shared = DelayTime::create(1.0f);
    RefPtr<Node> other = makeNode();
    run(shared, node.get());
    run(shared, other.get());
    EXPECT_EQ(other->getNumberOfRunningActions(), 0u);
}

} // namespace
