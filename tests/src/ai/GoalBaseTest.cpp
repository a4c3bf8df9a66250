// A goal tree as a monster's brain runs it: children are entered a frame after
// they are pushed, advanced deepest first, replaced with their whole subtree,
// updated at their interval; listeners hear state changes.
#include <gtest/gtest.h>

#include "ai/GoalBase.h"
#include "src/ai/GoalTestSupport.h"

namespace pw::test {

using ai::GoalState;

namespace {

// One call of a listener, kept so that both ends of the change can be checked.
struct StateChange {
    GoalState oldState;
    GoalState newState;
};

class GoalBaseTest : public GoalTest {};

} // namespace

TEST_F(GoalBaseTest, APushedChildWaitsForTheNextProcessAndHandsTheOwnerDown)
{
    RecordingGoal* root = makeRoot();
    RecordingGoal* walk = RecordingGoal::create(journal, "walk");
    std::vector<StateChange> heard;
    // The address of heard is only the listener's key. The lambda also writes to heard by
    // reference, so walk must not change state once this test body has ended.
    walk->addStateChangedListener(&heard, [&heard](ai::GoalBase*, GoalState o, GoalState n) { heard.push_back({o, n}); });

    root->pushChildGoal(walk);
    EXPECT_EQ(walk->getState(), GoalState::Inactive);
    EXPECT_EQ(walk->getParent(), root);
    // The owner comes from root, which makeRoot attached to it; the push hands it on before walk
    // is entered.
    EXPECT_EQ(walk->getOwner(), &owner);
    EXPECT_TRUE(journal.empty());

    // Entering is the whole of the first frame: no update yet.
    root->processChild(0.016f);
    EXPECT_EQ(walk->getState(), GoalState::Active);
    // The parent hears of the change after the child's own enter; 0 is Inactive and 1 is Active.
    EXPECT_EQ(journal, (Journal{"walk enter", "root child 0->1"}));
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].oldState, GoalState::Inactive);
    EXPECT_EQ(heard[0].newState, GoalState::Active);

    root->processChild(0.016f);
    // The journal rounds to two places, so 0.016 reads as 0.02.
    EXPECT_EQ(journal.back(), "walk update 0.02");

    // The same state again is no change: nobody hears of it.
    walk->changeGoalState(GoalState::Active);
    EXPECT_EQ(heard.size(), 1u);
}

TEST_F(GoalBaseTest, AGrandchildIsAdvancedBeforeItsParentUpdates)
{
    RecordingGoal* root = makeRoot();
    RecordingGoal* wander = RecordingGoal::create(journal, "wander");
    RecordingGoal* move = RecordingGoal::create(journal, "move");
    root->pushChildGoal(wander);
    wander->pushChildGoal(move);
    EXPECT_EQ(move->getOwner(), &owner);

    // Each frame enters one level more. Frame 1 enters wander. Frame 2 enters move and then
    // updates wander, while move gets no update yet. Frame 3 updates move and then wander.
    for (int frame = 0; frame < 3; ++frame) root->processChild(0.5f);
    EXPECT_EQ(journal, (Journal{"wander enter", "root child 0->1",
                                "move enter", "wander child 0->1", "wander update 0.50",
                                "move update 0.50", "wander update 0.50"}));
}

TEST_F(GoalBaseTest, PushingOverARunningChildExitsItsSubtreeDeepestFirstAndEntersTheNewOneLater)
{
    RecordingGoal* root = makeRoot();
    bool oldFreed = false;
    RecordingGoal* a = RecordingGoal::create(journal, "a", 0.0f, &oldFreed);
    RecordingGoal* b = RecordingGoal::create(journal, "b");
    RecordingGoal* c = RecordingGoal::create(journal, "c");
    root->pushChildGoal(a);
    a->pushChildGoal(b);
    b->pushChildGoal(c);
    // Three frames for three levels: a, b and c are entered one per frame. Clearing the pool
    // afterwards drops the references from create, so the old subtree is held by the tree alone
    // and oldFreed can show when the tree lets go.
    for (int frame = 0; frame < 3; ++frame) root->processChild(0.1f);
    ReleasePool::getInstance().clear();
    ASSERT_EQ(c->getState(), GoalState::Active);
    int heardByA = 0;
    a->addStateChangedListener(&heardByA, [&heardByA](ai::GoalBase*, GoalState, GoalState) { ++heardByA; });

    journal.clear();
    RecordingGoal* d = RecordingGoal::create(journal, "d");
    root->pushChildGoal(d);
    // The exits happen inside the push itself, and no "d enter" is among them: d waits for the
    // next process.
    EXPECT_EQ(journal, (Journal{"c exit", "b exit", "a exit"}));
    EXPECT_EQ(root->getChild(), d);
    // Reading a here is valid only because its last release waits in the pool; after the clear
    // below, a, b and c must not be touched.
    EXPECT_EQ(a->getParent(), nullptr);
    // Removal leaves the state alone and tells nobody.
    EXPECT_EQ(a->getState(), GoalState::Active);
    EXPECT_EQ(heardByA, 0);
    EXPECT_EQ(d->getState(), GoalState::Inactive);

    // The removed subtree lives to the end of the frame, then goes.
    EXPECT_FALSE(oldFreed);
    ReleasePool::getInstance().clear();
    EXPECT_TRUE(oldFreed);

    root->processChild(0.1f);
    EXPECT_EQ(journal.back(), "root child 0->1");
    EXPECT_EQ(d->getState(), GoalState::Active);
}

TEST_F(GoalBaseTest, AFinishedChildIsDroppedAtTheParentsNextProcess)
{
    // Success and failure take the same path: the parent is told at once, but the child stays in
    // place until the parent is processed again.
    for (GoalState finished : {GoalState::Completed, GoalState::Failed}) {
        SCOPED_TRACE(static_cast<int>(finished));
        journal.clear();
        RecordingGoal* root = makeRoot();
        RecordingGoal* task = RecordingGoal::create(journal, "task");
        root->pushChildGoal(task);
        root->processChild(0.1f);

        task->changeGoalState(finished);
        // The child was Active, so the old state is 1; the new one is written as its number, as
        // the journal does.
        EXPECT_EQ(journal.back(), "root child 1->" + std::to_string(static_cast<int>(finished)));
        EXPECT_EQ(root->getChild(), task);

        root->processChild(0.1f);
        EXPECT_EQ(journal.back(), "task exit");
        EXPECT_EQ(root->getChild(), nullptr);
    }
}

TEST_F(GoalBaseTest, AGoalIsUpdatedAtItsIntervalWithTheTimeThatPassed)
{
    struct Case {
        float interval;
        float dt;
        int frames;
        Journal updates;
    };
    const Case cases[] = {
        {0.0f, 0.04f, 3, {"g update 0.04", "g update 0.04", "g update 0.04"}},
        // 0.04 + 0.04 + 0.04 first reaches 0.1, and the timer restarts from 0.
        {0.1f, 0.04f, 6, {"g update 0.12", "g update 0.12"}},
        {0.1f, 0.25f, 2, {"g update 0.25", "g update 0.25"}},
    };
    // For interval 0.1 and dt 0.04 the timer runs 0.04, 0.08, 0.12, and the update gets 0.12, not
    // 0.1. The 0.02 above the interval is not carried over, so six frames give two equal updates.
    // With dt 0.25 a frame still gives one update, with no second one to catch up.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.interval);
        journal.clear();
        RecordingGoal* root = makeRoot();
        RecordingGoal* goal = RecordingGoal::create(journal, "g", c.interval);
        root->pushChildGoal(goal);
        root->processChild(c.dt);
        // The first process only enters the goal; clearing here leaves nothing but updates to
        // compare.
        journal.clear();
        for (int frame = 0; frame < c.frames; ++frame) root->processChild(c.dt);
        EXPECT_EQ(journal, c.updates);
    }
}

TEST_F(GoalBaseTest, ListenerChangesDuringANotificationWaitForTheNext)
{
    RecordingGoal* root = makeRoot();
    RecordingGoal* goal = RecordingGoal::create(journal, "g");
    root->pushChildGoal(goal);
    Journal heard;
    // Only the addresses of these serve, as distinct listener keys; their values are not read.
    int keyA = 0, keyB = 0, keyLate = 0;
    bool asked = false;
    goal->addStateChangedListener(&keyA, [&](ai::GoalBase* g, GoalState, GoalState) {
        heard.push_back("a");
        // Makes the requests once only. Otherwise each later notification would add another "late"
        // entry and spoil the counts below.
        if (asked) return;
        asked = true;
        // Both requests are made mid-notification.
        g->removeStateChangedListener(&keyB);
        g->addStateChangedListener(&keyLate, [&](ai::GoalBase*, GoalState, GoalState) { heard.push_back("late"); });
    });
    goal->addStateChangedListener(&keyB, [&](ai::GoalBase*, GoalState, GoalState) { heard.push_back("b"); });

    goal->changeGoalState(GoalState::Active);
    // b is still called although a has just asked for its removal, and late is not called yet;
    // both requests take effect before the next change.
    EXPECT_EQ(heard, (Journal{"a", "b"}));
    EXPECT_FALSE(goal->isNotifying());

    heard.clear();
    goal->changeGoalState(GoalState::Completed);
    EXPECT_EQ(heard, (Journal{"a", "late"}));

    // Outside a notification a removal is at once and takes every entry of the key.
    goal->addStateChangedListener(&keyA, [&](ai::GoalBase*, GoalState, GoalState) { heard.push_back("a2"); });
    goal->removeStateChangedListener(&keyA);
    heard.clear();
    goal->changeGoalState(GoalState::Failed);
    // Both entries under keyA, "a" and "a2", are gone after the one removal.
    EXPECT_EQ(heard, (Journal{"late"}));
}

TEST_F(GoalBaseTest, DestroyingAGoalReleasesItsChildWithoutExitingIt)
{
    bool childFreed = false;
    RecordingGoal* parent = RecordingGoal::create(journal, "parent");
    // This reference outlasts the pool, so after the clear parent is held by the test alone and
    // the child by parent alone. The release below then frees both.
    parent->retain();
    parent->pushChildGoal(RecordingGoal::create(journal, "child", 0.0f, &childFreed));
    ReleasePool::getInstance().clear();
    EXPECT_FALSE(childFreed);

    parent->release();
    EXPECT_TRUE(childFreed);
    // Neither goal was ever processed, and destruction calls no exit, so the journal stays empty.
    EXPECT_TRUE(journal.empty());
}

} // namespace pw::test
