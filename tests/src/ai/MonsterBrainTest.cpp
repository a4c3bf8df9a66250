// A monster's brain as it is made at loading: a think goal that never
// arbitrates anything, over a wander goal that sets off left on the second update.
#include "ai/MonsterBrain.h"

#include <gtest/gtest.h>

#include "ai/GoalWander.h"
#include "src/ai/MonsterTestSupport.h"

namespace pw::test {

class MonsterBrainTest : public MonsterWithBrain {};

TEST_F(MonsterBrainTest, SetsOffLeftOnTheSecondUpdate)
{
    EXPECT_EQ(brain->getArbitrateInterval(), 0.1f);
    EXPECT_EQ(brain->getEvaluatorCount(), 0u);
    ai::GoalBase* wander = brain->getChild();
    ASSERT_TRUE(wander);
    EXPECT_EQ(wander->getGoalType(), ai::GoalWander::kGoalType);
    EXPECT_EQ(wander->getState(), ai::GoalState::Inactive);

    brain->update(kMonsterFrame);
    EXPECT_EQ(wander->getState(), ai::GoalState::Active);
    ai::GoalMove* move = currentMove(brain);
    ASSERT_TRUE(move);
    EXPECT_EQ(move->getDirection(), Direction::Left);
    EXPECT_EQ(move->getState(), ai::GoalState::Inactive);
    EXPECT_EQ(walking(), Direction::None);

    brain->update(kMonsterFrame);
    EXPECT_EQ(walking(), Direction::Left);
    EXPECT_EQ(monster->getFacing(), Direction::Left);

    // With no evaluators nothing ever replaces the wander goal.
    for (int frame = 0; frame < 120; ++frame) brain->update(kMonsterFrame);
    EXPECT_EQ(brain->getChild(), wander);
    EXPECT_EQ(currentMove(brain), move);
    EXPECT_EQ(walking(), Direction::Left);
}

TEST(MonsterBrainFactory, RefusesANullCharacter)
{
    EXPECT_EQ(ai::createMonsterBrain(nullptr), nullptr);
}

} // namespace pw::test
