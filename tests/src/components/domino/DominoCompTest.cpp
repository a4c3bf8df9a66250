// Domino blocks: a landing crumbles the block after its delay even if she
// jumps off at once, the chain takes its direct neighbours (not the diagonal
// ones), a crumbled block comes back after its time unless someone stands in
// its place, the flip makes blocks of the world coming into view not solid, and
// a half-fallen row comes back from a level save as it was.
#include "components/domino/DominoComp.h"

#include <gtest/gtest.h>

#include "components/domino/DominoComponents.h"
#include "components/domino/DominoSpawnerComp.h"
#include "framework/MessageId.h"
#include "physics/RigidbodyComp.h"
#include "src/components/MovingTestSupport.h"
#include "world/WorldMessages.h"

namespace pw::test {
namespace {

using State = DominoComp::State;

class DominoCompTest : public MovingTest {
protected:
    void SetUp() override
    {
        MovingTest::SetUp();
        registerDominoComponents();
    }

    // A spawner over `columns` x `rows` cells from (column, row), and its blocks in order.
    std::vector<DominoComp*> makeDominoes(World* world, int column, int row, float columns, float rows)
    {
        spawner = place("domino", column, row, columns, rows, {}, world);
        std::vector<DominoComp*> dominoes;
        for (Unit* unit : world->getUnitLayer()->getAllUnits()) {
            if (DominoComp* domino = unit->getComp<DominoComp>()) dominoes.push_back(domino);
        }
        return dominoes;
    }

    static bool isSolid(const DominoComp* domino)
    {
        return !domino->getOwner()->getRigidbody()->getFirstFixture()->IsSensor();
    }

    static void postFlip(int phase)
    {
        FlipWorldData flip{phase, 1.0f};
        Universe::getInstance()->postMessage(MessageId::FlipWorld, &flip);
    }

    Trigger* spawner = nullptr;
};

TEST_F(DominoCompTest, ALandingCrumblesItAfterItsDelayAndTheChainTakesItsNeighbours)
{
    buildMovingWorlds(openRows(10));
    // Three in a row on rows 4-5, and one diagonal to the last (up and right).
    std::vector<DominoComp*> row = makeDominoes(black, 2, 4, 6.0f, 2.0f);
    std::vector<DominoComp*> all = makeDominoes(black, 8, 6, 2.0f, 2.0f);
    ASSERT_EQ(row.size(), 3u);
    ASSERT_EQ(all.size(), 4u);
    DominoComp* diagonal = all.back();
    EXPECT_EQ(row[1]->getCoord(), (Vec2{4, 4}));
    EXPECT_EQ(diagonal->getCoord(), (Vec2{8, 6}));

    Hero* hero = makeHero(black, Vec2{row[1]->getOwner()->getPosition().x, 384.0f});
    ASSERT_NE(hero, nullptr);
    frames(6);
    // She jumps off a tenth of a second after landing: it crumbles all the same.
    hero->setPosition(Vec2{900.0f, 64.0f});
    int frame = 6;
    while (row[1]->getState() == State::Present && frame < 60) {
        frames(1);
        ++frame;
    }
    EXPECT_NEAR(frame, 31, 2) << "half a second after she landed";
    EXPECT_TRUE(isSolid(row[0]));
    frames(12);
    ASSERT_EQ(row[1]->getState(), State::Gone);
    EXPECT_FALSE(isSolid(row[1]));
    // Its neighbours start crumbling the chain's delay after it is gone.
    frames(6);
    EXPECT_EQ(row[0]->getState(), State::Crumbling);
    EXPECT_EQ(row[2]->getState(), State::Crumbling);
    frames(60);
    EXPECT_EQ(row[0]->getState(), State::Gone);
    EXPECT_EQ(row[2]->getState(), State::Gone);
    EXPECT_EQ(diagonal->getState(), State::Present) << "a diagonal neighbour stays";
}

TEST_F(DominoCompTest, AGoneBlockComesBackUnlessSomeoneStandsInItsPlace)
{
    buildMovingWorlds(openRows(10));
    std::vector<DominoComp*> one = makeDominoes(black, 6, 1, 2.0f, 2.0f);
    ASSERT_EQ(one.size(), 1u);
    DominoComp* domino = one.front();
    domino->dismiss();
    frames(13);
    ASSERT_EQ(domino->getState(), State::Gone);
    // She stands where it would be: it waits.
    Hero* hero = makeHero(black, Vec2{domino->getOwner()->getPosition().x, 64.0f});
    ASSERT_NE(hero, nullptr);
    frames(static_cast<int>(domino->getRebirthDuration() * 60.0f) + 30);
    EXPECT_EQ(domino->getState(), State::Gone);
    hero->setPosition(Vec2{900.0f, 64.0f});
    frames(3);
    EXPECT_EQ(domino->getState(), State::ComingBack) << "the first frame after she leaves";
    frames(15);
    EXPECT_EQ(domino->getState(), State::Present);
    EXPECT_TRUE(isSolid(domino));
}

TEST_F(DominoCompTest, BlocksOfTheWorldComingIntoViewAreNotSolidUntilTheFlipEnds)
{
    buildMovingWorlds(openRows(10));
    DominoComp* current = makeDominoes(black, 2, 4, 2.0f, 2.0f).front();
    DominoComp* other = makeDominoes(white, 2, 4, 2.0f, 2.0f).front();
    postFlip(0);
    EXPECT_FALSE(isSolid(other)) << "the world coming into view";
    EXPECT_TRUE(isSolid(current));
    // Once the world is current again, its blocks are solid a moment later;
    // one with someone inside it crumbles.
    current->getOwner()->getRigidbody()->setSensorForAll(true);
    Hero* hero = makeHero(black, Vec2{current->getOwner()->getPosition().x, 300.0f});
    ASSERT_NE(hero, nullptr);
    frames(1);
    postFlip(1);
    frames(2);
    EXPECT_FALSE(isSolid(current));
    frames(3);
    EXPECT_EQ(current->getState(), State::Crumbling);
}

TEST_F(DominoCompTest, AHalfFallenRowComesBackFromASaveAsItWas)
{
    buildMovingWorlds(openRows(10));
    std::vector<DominoComp*> row = makeDominoes(black, 2, 4, 8.0f, 2.0f);
    ASSERT_EQ(row.size(), 4u);
    row[0]->dismiss();
    // The first gone, the second crumbling, the third waiting for the chain.
    frames(19);
    ASSERT_EQ(row[0]->getState(), State::Gone);
    row[1]->dismiss();
    row[2]->dismiss(0.4f);
    frames(2);
    ASSERT_EQ(row[1]->getState(), State::Crumbling);
    const float rebirth = row[0]->getRebirthTimer();
    LoadStageData stage{0};
    Universe::getInstance()->postMessage(MessageId::SaveLoadPhase, &stage);
    const VariantMap saved = spawner->getData()->getDynamicDataCopy();

    for (DominoComp* domino : row) domino->getOwner()->removeFromParent();
    spawner->removeFromParent();
    auto* again = dynamic_cast<Trigger*>(black->getUnitLayer()->createTrigger(saved));
    ReleasePool::getInstance().clear();
    ASSERT_NE(again->getComp<DominoSpawnerComp>(), nullptr);
    std::vector<DominoComp*> restored = again->getComp<DominoSpawnerComp>()->getDominoes();
    ASSERT_EQ(restored.size(), 4u);
    EXPECT_EQ(restored[0]->getState(), State::Gone);
    EXPECT_FALSE(isSolid(restored[0]));
    EXPECT_FLOAT_EQ(restored[0]->getRebirthTimer(), rebirth);
    EXPECT_EQ(restored[1]->getState(), State::Crumbling);
    EXPECT_EQ(restored[2]->getState(), State::Present);
    EXPECT_NEAR(restored[2]->getPendingDismiss(), 0.4f - 2.0f / 60.0f, 0.01f) << "the chain is still on its way";
    EXPECT_EQ(restored[3]->getState(), State::Present);
    frames(24);
    EXPECT_EQ(restored[2]->getState(), State::Crumbling);
    EXPECT_EQ(restored[3]->getState(), State::Present);
}

} // namespace
} // namespace pw::test
