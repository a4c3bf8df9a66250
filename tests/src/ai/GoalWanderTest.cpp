// The wander goal: it turns a monster round when its monitor reports that the
// way ends ahead (a drop, source 0, or a wall, source 1), and on a real floor
// the monster paces between a wall and a ledge.
#include "ai/GoalWander.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "physics/PhysicsSystem.h"
#include "src/ai/MonsterTestSupport.h"
#include "tests/src/world/TerrainTestWorld.h"

namespace pw::test {

class GoalWanderTest : public MonsterWithBrain {};

TEST_F(GoalWanderTest, TurnsRoundWhenTheWayAheadEnds)
{
    for (int source : {0, 1}) {
        SCOPED_TRACE(source == 0 ? "drop" : "wall");
        monster->move(Direction::Left);
        brain->update(kMonsterFrame);
        brain->update(kMonsterFrame);
        ASSERT_EQ(walking(), Direction::Left);

        // A report about the way it is not walking is stale.
        reportWayEnds(monster.get(), Direction::Right, source);
        brain->update(kMonsterFrame);
        EXPECT_EQ(walking(), Direction::Left);

        reportWayEnds(monster.get(), Direction::Left, source);
        EXPECT_EQ(currentMove(brain)->getDirection(), Direction::Right);
        // The old move goal leaves at once; the new one starts with the next update.
        EXPECT_EQ(walking(), Direction::Left);
        brain->update(kMonsterFrame);
        EXPECT_EQ(walking(), Direction::Right);
        EXPECT_EQ(monster->getFacing(), Direction::Right);

        reportWayEnds(monster.get(), Direction::Right, source);
        brain->update(kMonsterFrame);
        EXPECT_EQ(walking(), Direction::Left);
    }
}

TEST_F(GoalWanderTest, TwoReportsInOneFrameEnterOnlyTheSecondMove)
{
    brain->update(kMonsterFrame);
    brain->update(kMonsterFrame);
    ASSERT_EQ(walking(), Direction::Left);

    reportWayEnds(monster.get(), Direction::Left, 0);
    RefPtr<ai::GoalMove> first(currentMove(brain));
    reportWayEnds(monster.get(), Direction::Left, 1);
    ai::GoalMove* second = currentMove(brain);
    ASSERT_NE(second, first.get());
    EXPECT_EQ(first->getParent(), nullptr);
    EXPECT_EQ(first->getState(), ai::GoalState::Inactive);

    brain->update(kMonsterFrame);
    EXPECT_EQ(second->getState(), ai::GoalState::Active);
    EXPECT_EQ(first->getState(), ai::GoalState::Inactive);
    EXPECT_EQ(walking(), Direction::Right);
}

TEST_F(GoalWanderTest, ABrainDroppedWithoutExitingStopsListening)
{
    brain->update(kMonsterFrame);
    brain->update(kMonsterFrame);
    // A stale report: it only applies the queued subscription.
    reportWayEnds(monster.get(), Direction::None, 0);
    const std::size_t listening = monster->getHandlerCount();

    monster->setBrain(nullptr);
    reportWayEnds(monster.get(), Direction::None, 0);
    EXPECT_EQ(monster->getHandlerCount(), listening - 1);
}

// A floor from a wall on the left to a ledge on the right, and a monster whose
// monitor watches the way ahead.
class WanderingMonsterTest : public TerrainTestWorld {
protected:
    void TearDown() override
    {
        // The body goes while its world is still there.
        monster = nullptr;
        ReleasePool::getInstance().clear();
        TerrainTestWorld::TearDown();
    }

    RefPtr<Character> monster;
};

TEST_F(WanderingMonsterTest, PacesBetweenAWallAndALedge)
{
    makeWorlds(12, 6);
    load(black, {
                    "............",
                    "............",
                    "............",
                    "..#.........",
                    "..#######...",
                    "............",
                });
    monster = Character::create();
    ASSERT_TRUE(monster);
    monster->initWithContext(black);
    ASSERT_TRUE(monster->loadWithData(GameData::create(monsterRecord(picture("monster.png")))));
    monster->setPosition(Vec2{5.5f * kBlock, 2.0f * kBlock});
    monster->setBrain(ai::createMonsterBrain(monster.get()));
    monster->getMonitor()->setEnableEnvironmentDetect(true);
    monster->idle();

    std::vector<int> sources;
    int key = 0;
    monster->subscribeMessage(&key, MessageId::EnvironmentChanged, [&sources](GameMessage* message) {
        sources.push_back(message->getData<MessageDataEnvironmentChanged>()->source);
    });

    std::vector<Direction> turns;
    float leftmost = monster->getPosition().x;
    float rightmost = leftmost;
    PhysicsSystem* physics = black->getPhysicsSystem();
    ASSERT_TRUE(physics);
    for (int frame = 0; frame < 60 * 12; ++frame) {
        physics->step(kMonsterFrame);
        monster->onEntityUpdate(kMonsterFrame);
        ReleasePool::getInstance().clear();
        const Direction now = monster->getMovement()->getDirection();
        if (now != Direction::None && (turns.empty() || turns.back() != now)) turns.push_back(now);
        leftmost = std::min(leftmost, monster->getPosition().x);
        rightmost = std::max(rightmost, monster->getPosition().x);
    }

    // Left to the wall, right to the ledge, and back again.
    ASSERT_GE(turns.size(), 4u);
    EXPECT_EQ(turns[0], Direction::Left);
    EXPECT_EQ(turns[1], Direction::Right);
    EXPECT_EQ(turns[2], Direction::Left);
    EXPECT_EQ(turns[3], Direction::Right);
    // The wall is felt by touch, the ledge by the probe under the front foot.
    ASSERT_GE(sources.size(), 2u);
    EXPECT_EQ(sources[0], 1);
    EXPECT_EQ(sources[1], 0);
    // It never left the floor: still standing on it, between the wall and the edge.
    EXPECT_NEAR(monster->getPosition().y, 2.0f * kBlock, 2.0f);
    EXPECT_GT(leftmost, 3.0f * kBlock);
    EXPECT_LT(rightmost, 9.0f * kBlock);
}

} // namespace pw::test
