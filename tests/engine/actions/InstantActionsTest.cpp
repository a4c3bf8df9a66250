// Instants that reach back into the node they run on: a callback that stops
// every action of its own node (a dialog closing itself), and RemoveSelf taking
// a node out of the tree, after which nothing of the sequence may run.
#include <string>
#include <vector>

#include "ActionTestFixture.h"

using namespace pw;
using pw::test::ActionTest;
using pw::test::WatchedNode;

namespace {

using InstantActionsTest = ActionTest;

TEST_F(InstantActionsTest, ACallbackThatStopsAllActionsOfItsOwnNodeEndsThemAtOnce)
{
    RefPtr<Node> dialog = makeNode();
    std::vector<std::string> calls;
    RefPtr<Action> closing = Sequence::create(CallFunc::create([&] {
                                                  calls.push_back("close");
                                                  dialog->stopAllActions();
                                              }),
                                              CallFunc::create([&] { calls.push_back("after"); }));
    RefPtr<Action> pulse = MoveBy::create(1.0f, {0.0f, 10.0f});
    run(pulse.get(), dialog.get());
    run(closing.get(), dialog.get());
    ReleasePool::getInstance().clear();
    step();
    // The move stepped before the callback; the second callback never ran.
    EXPECT_EQ(calls, (std::vector<std::string>{"close"}));
    EXPECT_GT(dialog->getPositionY(), 0.0f);
    EXPECT_EQ(manager()->getNumberOfRunningActionsInTarget(dialog.get()), 0u);
    EXPECT_FALSE(closing->isRunning());
    EXPECT_EQ(closing->getReferenceCount(), 1u); // only the test holds it now
    EXPECT_EQ(pulse->getReferenceCount(), 1u);
    step();
    EXPECT_EQ(calls.size(), 1u);
}

TEST_F(InstantActionsTest, RemoveSelfTakesTheNodeOutAndLetsItGoAtTheEndOfItsStep)
{
    RefPtr<Node> layer = makeNode();
    bool destroyed = false;
    bool ranAfter = false;
    WatchedNode* cover = WatchedNode::create(&destroyed);
    layer->addChild(cover);
    run(Sequence::create(FadeOut::create(0.5f), RemoveSelf::create(), CallFunc::create([&] { ranAfter = true; })),
        cover);
    ReleasePool::getInstance().clear(); // the layer holds the only reference
    step(29);
    EXPECT_EQ(layer->getChildrenCount(), 1u);
    step();
    EXPECT_TRUE(destroyed);
    EXPECT_FALSE(ranAfter);
    EXPECT_EQ(layer->getChildrenCount(), 0u);
    step(); // nothing of it is left to step
}

TEST_F(InstantActionsTest, ShowHideAndCallbackCloneAndReverse)
{
    RefPtr<Node> node = makeNode();
    run(Hide::create()->clone(), node.get());
    step();
    EXPECT_FALSE(node->isVisible());
    run(Hide::create()->reverse(), node.get());
    step();
    EXPECT_TRUE(node->isVisible());

    std::vector<Node*> seen;
    CallFunc* record = CallFunc::createWithTarget([&](Node* target) { seen.push_back(target); });
    RefPtr<Node> other = makeNode();
    run(record, node.get());
    run(record->clone(), other.get());
    step();
    EXPECT_EQ(seen, (std::vector<Node*>{node.get(), other.get()}));
}

} // namespace
