// Arbitration in a think goal: evaluators compete every arbitrateInterval
// seconds (strictly after it) and at once when the think goal has no child;
// the first of equals wins and a chosen one yields only to a clear better.
#include <gtest/gtest.h>

#include <string>

#include "ai/EvaluatorBase.h"
#include "ai/GoalThink.h"
#include "src/ai/GoalTestSupport.h"

namespace pw::test {

using ai::GoalState;

namespace {

using Think = ai::GoalThink<TestOwner>;

// An evaluator whose answers a test sets through its public fields, and which counts the calls it
// gets. It shares the journal with the goals it creates, so the order of evaluator and goal events
// can be compared.
class TestEvaluator : public ai::EvaluatorBase {
public:
    TestEvaluator(Journal& journal, std::string name, float initial)
        : desirability(initial), _journal(journal), _name(std::move(name))
    {
    }

    void onEvaluatorAttach(GameEntity* entity) override { owner = entity; }
    void onEvaluatorActived() override { _journal.push_back(_name + " actived"); }
    void onActivedUpdate(float) override { ++activedUpdates; }
    void onEvaluatorUpdate(float) override { ++updates; }
    void onEvaluatorInactived() override { _journal.push_back(_name + " inactived"); }
    float calculateDesirability() override
    {
        ++asked;
        return desirability;
    }
    bool canTakeOver(const EvaluatorBase*) override { return mayTakeOver; }
    ai::GoalBase* createGoal(float) override
    {
        // Kept without a reference: the pointer is good only while the think goal or the release
        // pool still holds the goal.
        lastGoal = RecordingGoal::create(_journal, _name + ".goal");
        return lastGoal;
    }

    float desirability;
    bool mayTakeOver = true;
    GameEntity* owner = nullptr;
    RecordingGoal* lastGoal = nullptr;
    int asked = 0;
    int updates = 0;
    int activedUpdates = 0;

private:
    Journal& _journal;
    std::string _name;
};

class GoalThinkTest : public GoalTest {
protected:
    void SetUp() override
    {
        think = Think::create();
        think->retain();
        // The owner must be attached before add is called, as the evaluators are given it from the
        // think goal.
        think->onGoalAttach(&owner);
    }

    void TearDown() override
    {
        // Our reference goes first, so that the pool drained by the base TearDown can drop the
        // last ones.
        think->release();
        GoalTest::TearDown();
    }

    // Retained by the think goal; this test's own reference goes with the pool.
    TestEvaluator* add(const std::string& name, float desirability)
    {
        auto* evaluator = new TestEvaluator(journal, name, desirability);
        evaluator->autorelease();
        think->addEvaluator(evaluator);
        return evaluator;
    }

    Think* think = nullptr;
};

} // namespace

TEST_F(GoalThinkTest, ArbitratesAtOnceWithoutAChildThenStrictlyAfterEachInterval)
{
    TestEvaluator* e = add("e", 1.0f);
    EXPECT_EQ(e->owner, &owner);
    think->update(0.05f);
    EXPECT_EQ(e->asked, 1);
    EXPECT_EQ(think->getActivedEvaluator(), e);
    EXPECT_EQ(think->getChild(), e->lastGoal);
    EXPECT_EQ(e->lastGoal->getOwner(), &owner);

    // 0.05 + 0.05 is exactly 0.1: not yet past the interval.
    think->update(0.05f);
    EXPECT_EQ(e->asked, 1);
    // The third update brings the time to 0.15, past 0.1, so e is asked again and the timer
    // restarts from 0. Three more updates repeat this and bring asked to 3.
    think->update(0.05f);
    EXPECT_EQ(e->asked, 2);
    EXPECT_EQ(think->getArbitrateTimer(), 0.0f);
    for (int frame = 0; frame < 3; ++frame) think->update(0.05f);
    EXPECT_EQ(e->asked, 3);
    // Evaluators are updated on every update of the think goal, 3 + 3 = 6, not only when they
    // compete; e is the chosen one from the first, so both counts agree.
    EXPECT_EQ(e->updates, 6);
    EXPECT_EQ(e->activedUpdates, 6);
}

TEST_F(GoalThinkTest, TheFirstOfTheBestAboveZeroWins)
{
    struct Case {
        float first;
        float second;
        const char* winner;
    };
    const Case cases[] = {
        {1.0f, 1.0f, "a"},
        {1.0f, 2.0f, "b"},
        {-1.0f, 0.5f, "b"},
        {0.0f, 0.0f, nullptr},
        {-2.0f, -1.0f, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.first) + " " + std::to_string(c.second));
        // The evaluators and the child of the previous case must go, or its winner would still be
        // in place and have to be beaten.
        think->removeAllEvaluators();
        think->removeChildGoal();
        TestEvaluator* a = add("a", c.first);
        TestEvaluator* b = add("b", c.second);
        // Called directly, so the result does not depend on the timer.
        think->arbitrate();
        const ai::EvaluatorBase* expected = c.winner == nullptr ? nullptr : (c.winner[0] == 'a' ? a : b);
        EXPECT_EQ(think->getActivedEvaluator(), expected);
        EXPECT_EQ(think->getChild() != nullptr, expected != nullptr);
    }
}

TEST_F(GoalThinkTest, AChosenEvaluatorYieldsOnlyToAStrictlyBetterOneThatAgrees)
{
    TestEvaluator* a = add("a", 0.5f);
    TestEvaluator* b = add("b", 0.0f);
    think->update(0.016f);
    // The first update chooses a and pushes its goal; the second enters that goal, so that it has
    // something to exit later.
    think->update(0.016f);
    RecordingGoal* goalA = a->lastGoal;
    ASSERT_EQ(goalA->getState(), GoalState::Active);

    // Measured against what a had when chosen, not what it says now.
    a->desirability = 0.1f;
    b->desirability = 0.5f;
    // a was chosen at 0.5 and now says 0.1; b at 0.5 only equals the stored value, so a stays.
    think->arbitrate();
    EXPECT_EQ(think->getActivedEvaluator(), a);

    b->desirability = 0.8f;
    b->mayTakeOver = false;
    // 0.8 beats 0.5, but b declines through canTakeOver and a stays.
    think->arbitrate();
    EXPECT_EQ(think->getActivedEvaluator(), a);

    journal.clear();
    b->mayTakeOver = true;
    think->arbitrate();
    EXPECT_EQ(think->getActivedEvaluator(), b);
    EXPECT_FALSE(a->getIsActived());
    EXPECT_EQ(a->getGoal(), nullptr);
    EXPECT_TRUE(b->getIsActived());
    EXPECT_EQ(b->getActivedDesirability(), 0.8f);
    // Both evaluators are told before the old goal exits, because that exit comes from pushing b's
    // goal over it. The new goal has no enter here: it waits for the next update.
    EXPECT_EQ(journal, (Journal{"a inactived", "b actived", "a.goal exit"}));
    EXPECT_EQ(think->getChild(), b->lastGoal);
    EXPECT_EQ(b->lastGoal->getState(), GoalState::Inactive);
}

TEST_F(GoalThinkTest, AFinishedGoalIsReplacedInTheSameFrame)
{
    TestEvaluator* e = add("e", 1.0f);
    think->update(0.016f);
    think->update(0.016f);
    RecordingGoal* first = e->lastGoal;
    first->changeGoalState(GoalState::Completed);

    journal.clear();
    think->update(0.016f);
    // One update drops the finished goal, finds no child and arbitrates at once. e wins again, but
    // is still inactived and actived anew, with a fresh goal.
    EXPECT_EQ(journal, (Journal{"e.goal exit", "e inactived", "e actived"}));
    // The pool still holds the first goal, so its address cannot have been reused for the new one.
    EXPECT_NE(e->lastGoal, first);
    EXPECT_EQ(think->getChild(), e->lastGoal);
}

TEST_F(GoalThinkTest, RemovingTheChosenEvaluatorLeavesNothingDangling)
{
    TestEvaluator* e = add("e", 1.0f);
    // At 0 this one can never be chosen; it is there to show that only e is removed.
    add("other", 0.0f);
    think->update(0.016f);
    // Keeps e readable after the think goal has let go of it, and for the second removal; balanced
    // by the release at the end.
    e->retain();
    think->removeEvaluator(e);
    EXPECT_EQ(think->getActivedEvaluator(), nullptr);
    EXPECT_FALSE(e->getIsActived());
    EXPECT_EQ(think->getEvaluatorCount(), 1u);
    // Removing what is not there changes nothing.
    think->removeEvaluator(e);
    EXPECT_EQ(think->getEvaluatorCount(), 1u);
    e->release();
}

} // namespace pw::test
