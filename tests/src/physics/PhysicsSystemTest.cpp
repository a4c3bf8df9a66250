// Boxes falling onto a floor in a bare world with a physics system: when the
// collision messages arrive, who gets them, and what happens when bodies and
// entities vanish inside the step or while the messages go out.
#include "physics/PhysicsSystem.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <vector>

#include "data/EntityType.h"
#include "framework/MessageId.h"
#include "physics/MessageDataRigidbodyCollide.h"
#include "physics/RigidbodyComp.h"
#include "src/physics/PhysicsTestSupport.h"

namespace pw {
namespace {

using test::TestEntity;
using CollideLog = test::MessageLog<MessageDataRigidbodyCollide>;
using State = MessageDataRigidbodyCollide::State;

// Lets boxes fall in a Box2D world and watches the order of events around a step. Bodies touch
// inside the step, where pre-solve functions run at once, while collision messages wait until the
// step is over and then go to entities that asked for them. A frame updates the world first and
// the entities after it, so nodes take over the positions the step has just produced. Tests
// interfere at one of two moments, in a pre-solve function or in a message handler, and then count
// messages and bodies.
constexpr float kFrame = 1.0f / 60.0f;

class PhysicsSystemTest : public ::testing::Test {
protected:
    PhysicsSystemTest()
    {
        // Gravity is 1960 points per second squared downwards. A fall of 20 points takes sqrt(2 *
        // 20 / 1960), about 0.14 s or 9 frames, so the 30 or 60 frames the tests run are ample.
        world->addComp(PhysicsSystem::create(Vec2{0.0f, -1960.0f}));
        system = world->getPhysicsSystem();
    }

    // Puts node and body at the same place. The box shape is created after addComp(), because the
    // component has no body to carry it before it is added.
    RefPtr<TestEntity> makeBox(b2BodyType type, const Vec2& position, const Size& size, bool messages)
    {
        RefPtr<TestEntity> entity = TestEntity::make(world.get());
        entity->Node::setPosition(position);
        RigidbodyComp* rigidbody = RigidbodyComp::create(type, position);
        rigidbody->setEnableCollideMessage(messages);
        entity->addComp(rigidbody);
        rigidbody->createBox(size, Vec2{});
        // The ID is stored and not the pointer, since tests destroy entities while frames are
        // still to run.
        _entityIDs.push_back(entity->getEntityID());
        return entity;
    }
    // A floor whose top is at y = 10.
    RefPtr<TestEntity> makeFloor(bool messages)
    {
        return makeBox(b2_staticBody, Vec2{0.0f, 0.0f}, Size{400.0f, 20.0f}, messages);
    }
    // A 20 x 20 box whose bottom is 20 points above the floor.
    RefPtr<TestEntity> makeFaller(float x, bool messages)
    {
        return makeBox(b2_dynamicBody, Vec2{x, 40.0f}, Size{20.0f, 20.0f}, messages);
    }
    static RigidbodyComp* rigidbodyOf(const RefPtr<TestEntity>& entity)
    {
        return entity->getComp<RigidbodyComp>();
    }
    // A world frame, then the entities' own updates, as the unit layer runs them.
    void runFrame()
    {
        world->update(kFrame);
        for (int id : _entityIDs) {
            // An entity destroyed by now is no longer found under its ID and is skipped.
            if (GameEntity* entity = GameEntity::getEntityByID(id)) entity->updateAllComps(kFrame);
        }
    }
    void runFrames(int frames)
    {
        for (int i = 0; i < frames; ++i) runFrame();
    }

    RefPtr<World> world = test::makeBareWorld();
    PhysicsSystem* system = nullptr;

private:
    std::vector<int> _entityIDs;
};

TEST_F(PhysicsSystemTest, TwoFallingBoxesEachGetOneBeginAfterTheStep)
{
    // The floor does not ask for messages, so its log has to stay empty even though it is
    // subscribed and takes part in both contacts.
    RefPtr<TestEntity> floor = makeFloor(false);
    RefPtr<TestEntity> left = makeFaller(-100.0f, true);
    RefPtr<TestEntity> right = makeFaller(100.0f, true);
    CollideLog floorLog(floor.get(), MessageId::RigidbodyCollide);
    CollideLog leftLog(left.get(), MessageId::RigidbodyCollide);
    CollideLog rightLog(right.get(), MessageId::RigidbodyCollide);

    // The floor's pre-solve runs inside the step in which the touch begins.
    std::size_t deliveredAtFirstTouch = 99;
    rigidbodyOf(floor)->setPreSolveFunc([&](b2Contact*, const b2Manifold*) {
        // 99 stands for no touch yet, so just the first call records the count. If nothing ever
        // touched, 99 would remain and fail the check for 0.
        if (deliveredAtFirstTouch == 99) deliveredAtFirstTouch = leftLog.records.size() + rightLog.records.size();
    });
    bool deliveredInsideStep = false;
    // The |= keeps a single delivery inside the step from being overwritten by a later one outside
    // it.
    leftLog.onMessage = [&](const MessageDataRigidbodyCollide&) { deliveredInsideStep |= system->isStepping(); };

    runFrames(60);

    EXPECT_EQ(deliveredAtFirstTouch, 0u);
    EXPECT_FALSE(deliveredInsideStep);
    EXPECT_TRUE(floorLog.records.empty());
    for (auto [entity, log] : {std::pair{left.get(), &leftLog}, std::pair{right.get(), &rightLog}}) {
        ASSERT_EQ(log->records.size(), 1u);
        const MessageDataRigidbodyCollide& record = log->records[0];
        EXPECT_EQ(record.state, State::Begin);
        // Each record is written from the receiver's side: A is the entity that gets the message
        // and B is its partner.
        EXPECT_EQ(record.entityIDA, entity->getEntityID());
        EXPECT_EQ(record.entityA, entity);
        EXPECT_EQ(record.rigidbodyA, entity->getComp<RigidbodyComp>());
        EXPECT_EQ(record.entityIDB, floor->getEntityID());
        EXPECT_EQ(record.entityB, floor.get());
        EXPECT_EQ(record.rigidbodyB, rigidbodyOf(floor));
    }
    // Resting on the floor, the nodes followed their bodies.
    EXPECT_NEAR(left->getPosition().y, 20.0f, 1.0f);
}

TEST_F(PhysicsSystemTest, FilterBitsDecideWhetherABoxLands)
{
    struct Case {
        EntityType fallerType;
        bool lands;
    };
    // Blocks do not collide with each other; a character lands on a block.
    for (const Case& c : {Case{EntityType::Block, false}, Case{EntityType::Character, true}}) {
        SCOPED_TRACE(static_cast<int>(c.fallerType));
        // Floor and faller are locals of the loop, so each case starts without the bodies of the
        // one before.
        RefPtr<TestEntity> floor = makeFloor(false);
        rigidbodyOf(floor)->setMaskAndCategoryBitsForAll(generateDefaultMaskBits(EntityType::Block),
                                                        generateDefaultCategoryBits(EntityType::Block));
        RefPtr<TestEntity> faller = makeFaller(0.0f, false);
        rigidbodyOf(faller)->setMaskAndCategoryBitsForAll(generateDefaultMaskBits(c.fallerType),
                                                         generateDefaultCategoryBits(c.fallerType));
        runFrames(60);
        // A box that lands rests at y = 20. One that falls through drops about 980 points in the
        // 60 frames, far below 0, so the sign is enough to tell them apart.
        EXPECT_EQ(faller->getPosition().y > 0.0f, c.lands) << faller->getPosition().y;
    }
}

TEST_F(PhysicsSystemTest, PreSolveOfBothBodiesRunsAndCanDisableTheContact)
{
    RefPtr<TestEntity> floor = makeFloor(false);
    RefPtr<TestEntity> faller = makeFaller(0.0f, false);
    int floorCalls = 0;
    int fallerCalls = 0;
    // One-way passage: the floor lets everything through.
    rigidbodyOf(floor)->setPreSolveFunc([&](b2Contact* contact, const b2Manifold*) {
        ++floorCalls;
        // Box2D disables a contact for the current step alone, so this has to happen again in each
        // step while the boxes overlap.
        contact->SetEnabled(false);
    });
    rigidbodyOf(faller)->setPreSolveFunc([&](b2Contact*, const b2Manifold*) { ++fallerCalls; });

    runFrames(60);

    EXPECT_GT(floorCalls, 0);
    // Disabling the contact in one body's function must not keep the other body's function from
    // running.
    EXPECT_EQ(fallerCalls, floorCalls);
    // The floor's underside is at y = -10, so the faller has passed right through.
    EXPECT_LT(faller->getPosition().y, -10.0f);
}

TEST_F(PhysicsSystemTest, EntityDestroyedInsideTheStepGetsNothingAndNeitherDoesItsPartner)
{
    // The floor asks for messages here, so its empty log later shows that the record was dropped
    // and not merely unwanted.
    RefPtr<TestEntity> floor = makeFloor(true);
    RefPtr<TestEntity> victim = makeFaller(0.0f, true);
    CollideLog floorLog(floor.get(), MessageId::RigidbodyCollide);
    int victimMessages = 0;
    victim->subscribeMessage(&victimMessages, MessageId::RigidbodyCollide, [&](GameMessage*) { ++victimMessages; });
    int bodiesRightAfter = -1;
    rigidbodyOf(victim)->setPreSolveFunc([&](b2Contact*, const b2Manifold*) {
        // The function may be called again before the body is gone; by then the entity has been
        // released and there is nothing left to do.
        if (!victim) return;
        victim.reset();
        // Box2D does not allow bodies to be destroyed during a step, so both must still be counted
        // here.
        bodiesRightAfter = system->getWorld()->GetBodyCount();
    });

    runFrames(30);

    EXPECT_FALSE(victim);
    EXPECT_EQ(victimMessages, 0);
    // A Begin about an entity that is gone would never see its End.
    EXPECT_TRUE(floorLog.records.empty());
    // The body outlived its entity only until the end of that step.
    EXPECT_EQ(bodiesRightAfter, 2);
    // What is left is the floor's body.
    EXPECT_EQ(system->getWorld()->GetBodyCount(), 1);
}

TEST_F(PhysicsSystemTest, BodiesRemovedOrAddedInsideTheStepChangeRightAfterIt)
{
    RefPtr<TestEntity> floor = makeFloor(true);
    RefPtr<TestEntity> faller = makeFaller(0.0f, true);
    CollideLog fallerLog(faller.get(), MessageId::RigidbodyCollide);
    CollideLog floorLog(floor.get(), MessageId::RigidbodyCollide);
    // Made without makeBox(), so runFrame() does not update it. Its component gets no shape
    // either, so the body can fall without touching anything.
    RefPtr<TestEntity> latecomer = TestEntity::make(world.get());
    RigidbodyComp* late = RigidbodyComp::create(b2_dynamicBody, Vec2{0.0f, 300.0f});
    bool bodyInsideStep = true;
    int bodiesInsideStep = -1;
    RigidbodyComp* removed = rigidbodyOf(faller);
    removed->setPreSolveFunc([&](b2Contact*, const b2Manifold*) {
        // -1 means the swap has not been made yet, so it happens once even if the function is
        // called again.
        if (bodiesInsideStep >= 0) return;
        faller->removeComp(removed);
        latecomer->addComp(late);
        // Still the floor and the faller: the removal and the addition both wait for the step to
        // end.
        bodiesInsideStep = system->getWorld()->GetBodyCount();
        bodyInsideStep = late->getBody() != nullptr;
    });

    // Stops after the frame in which the swap was made, so that the checks below see the state
    // directly after that step. The limit of 60 ends the loop if the boxes never touch.
    for (int i = 0; i < 60 && bodiesInsideStep < 0; ++i) runFrame();

    ASSERT_EQ(bodiesInsideStep, 2);
    EXPECT_FALSE(bodyInsideStep);
    // After the step: the faller's body is gone, the latecomer's exists.
    EXPECT_EQ(system->getWorld()->GetBodyCount(), 2);
    ASSERT_NE(late->getBody(), nullptr);
    // The body was created after the step, so gravity has not moved it yet.
    EXPECT_FLOAT_EQ(late->getPosition().y, 300.0f);
    EXPECT_EQ(faller->getComp<RigidbodyComp>(), nullptr);
    runFrames(10);
    // The touch did begin, but the faller's component was gone before delivery, so neither side
    // may hear of it.
    EXPECT_TRUE(fallerLog.records.empty());
    EXPECT_TRUE(floorLog.records.empty());
}

TEST_F(PhysicsSystemTest, EntityDestroyedByAnotherHandlerDuringDeliveryGetsNothing)
{
    RefPtr<TestEntity> floor = makeFloor(true);
    RefPtr<TestEntity> left = makeFaller(-100.0f, true);
    RefPtr<TestEntity> right = makeFaller(100.0f, true);
    // Compared with the record's partner inside the handler; the address is not dereferenced.
    const TestEntity* leftEntity = left.get();
    CollideLog floorLog(floor.get(), MessageId::RigidbodyCollide);
    CollideLog leftLog(left.get(), MessageId::RigidbodyCollide);
    CollideLog rightLog(right.get(), MessageId::RigidbodyCollide);
    // Both land in the same step; the floor's first message destroys the box
    // that message is not about, whose records are still waiting.
    RefPtr<TestEntity>* victim = nullptr;
    floorLog.onMessage = [&](const MessageDataRigidbodyCollide& record) {
        // Set by the first message, so any later one destroys nothing more.
        if (victim) return;
        // entityB is the box the floor is being told about, so the other one is picked. Which box
        // comes first is left open, and the checks below work for either.
        victim = record.entityB == leftEntity ? &right : &left;
        victim->reset();
    };

    runFrames(60);

    ASSERT_NE(victim, nullptr);
    const CollideLog& victimLog = victim == &left ? leftLog : rightLog;
    const CollideLog& survivorLog = victim == &left ? rightLog : leftLog;
    const TestEntity* survivor = victim == &left ? right.get() : left.get();
    EXPECT_TRUE(victimLog.records.empty());
    ASSERT_EQ(survivorLog.records.size(), 1u);
    // One record, not two: the floor's message about the destroyed box is dropped along with that
    // box's own.
    ASSERT_EQ(floorLog.records.size(), 1u);
    EXPECT_EQ(floorLog.records[0].entityB, survivor);
    // The floor and the survivor remain.
    EXPECT_EQ(system->getWorld()->GetBodyCount(), 2);
}

TEST_F(PhysicsSystemTest, FixtureDestroyedByAHandlerEndsItsContactsAfterTheNextStep)
{
    RefPtr<TestEntity> floor = makeFloor(true);
    RefPtr<TestEntity> faller = makeFaller(0.0f, true);
    CollideLog floorLog(floor.get(), MessageId::RigidbodyCollide);
    CollideLog fallerLog(faller.get(), MessageId::RigidbodyCollide);
    // The floor gives way under the faller as soon as it lands.
    fallerLog.onMessage = [&](const MessageDataRigidbodyCollide& record) {
        // The handler also hears the End, when the floor has no fixture left to destroy, so it
        // acts on Begin alone.
        if (record.state == State::Begin) rigidbodyOf(floor)->destroyFixture(rigidbodyOf(floor)->getFirstFixture());
    };

    for (int i = 0; i < 60 && fallerLog.records.empty(); ++i) runFrame();
    ASSERT_EQ(fallerLog.records.size(), 1u);
    // The floor gets its Begin in the same frame, although its fixture is destroyed while the
    // messages go out.
    EXPECT_EQ(floorLog.records.size(), 1u);

    // One more frame is what it takes for the End to reach both sides, so that each Begin is
    // matched even though the shape no longer exists.
    runFrame();
    for (const CollideLog* log : {&fallerLog, &floorLog}) {
        ASSERT_EQ(log->records.size(), 2u);
        EXPECT_EQ(log->records[0].state, State::Begin);
        EXPECT_EQ(log->records[1].state, State::End);
    }
}

} // namespace
} // namespace pw
