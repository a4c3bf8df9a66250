// Pictures overlapping in a bare world with a box-overlap system: one begin and
// one end per pair and owner, touching counts, grown boxes, and boxes that go
// away while they overlap (also from inside a message handler).
#include "physics/AABBSystem.h"

#include <gtest/gtest.h>

#include "framework/MessageId.h"
#include "physics/AABBComp.h"
#include "physics/MessageDataAABBCollide.h"
#include "src/physics/PhysicsTestSupport.h"

namespace pw {
namespace {

using test::TestEntity;
using OverlapLog = test::MessageLog<MessageDataAABBCollide>;

// Drives an AABBSystem frame by frame and reads what the entities are told. makeBox() gives an
// entity an AABBComp, a log subscribes to that entity's messages, and each world update lets the
// system compare the boxes and send begins and ends to both owners. The logs add up over a whole
// test, so expectations list every state since the log was made. Logs have to exist before the
// first frame, or they miss the begin. The last test needs no world and measures a single
// component's box.
constexpr std::uint8_t kBegin = MessageDataAABBCollide::kBegin;
constexpr std::uint8_t kEnd = MessageDataAABBCollide::kEnd;

class AABBSystemTest : public ::testing::Test {
protected:
    // The system belongs to the world; the pointer kept here is for queries. Entities are locals
    // of the test bodies, so they are gone before the fixture lets go of the world.
    AABBSystemTest()
    {
        world->addComp(AABBSystem::create());
        system = world->getAABBSystem();
    }

    // An entity whose own node, placed at the rectangle, is its box.
    RefPtr<TestEntity> makeBox(const Rect& rect, const Size& extend = Size())
    {
        RefPtr<TestEntity> entity = TestEntity::make(world.get());
        // With the anchor at (0, 0) the position is the lower left corner, so position and content
        // size together give exactly the rectangle.
        entity->setAnchorPoint(Vec2{0.0f, 0.0f});
        entity->setContentSize(rect.size);
        entity->Node::setPosition(rect.origin);
        entity->addComp(AABBComp::create(entity.get(), extend));
        return entity;
    }
    void runFrames(int frames)
    {
        for (int i = 0; i < frames; ++i) world->update(1.0f / 60.0f);
    }

    RefPtr<World> world = test::makeBareWorld();
    AABBSystem* system = nullptr;
};

// Checks the full history of one log, in order. The entities are compared as pointers and never
// looked into, so a partner that has already been destroyed can still be named.
void expectMessages(const OverlapLog& log, const GameEntity* self, std::initializer_list<std::uint8_t> states,
                    const GameEntity* other)
{
    // Stops the helper on a wrong count, which keeps the loop from reading past the end of the
    // records. The calling test goes on.
    ASSERT_EQ(log.records.size(), states.size());
    std::size_t i = 0;
    for (std::uint8_t state : states) {
        EXPECT_EQ(log.records[i].state, state) << i;
        EXPECT_EQ(log.records[i].entity, self) << i;
        EXPECT_EQ(log.records[i].other, other) << i;
        ++i;
    }
}

TEST_F(AABBSystemTest, TouchingBoxesBeginOnceAndEndOnceWhenTheyPartAgain)
{
    // The boxes cover x from 0 to 10 and from 10 to 20, so they share just the edge at x = 10, and
    // that already counts as an overlap.
    RefPtr<TestEntity> a = makeBox(Rect{0.0f, 0.0f, 10.0f, 10.0f});
    RefPtr<TestEntity> b = makeBox(Rect{10.0f, 0.0f, 10.0f, 10.0f});
    OverlapLog logA(a.get(), MessageId::AABBCollide);
    OverlapLog logB(b.get(), MessageId::AABBCollide);

    runFrames(3);
    expectMessages(logA, a.get(), {kBegin}, b.get());
    expectMessages(logB, b.get(), {kBegin}, a.get());
    EXPECT_TRUE(system->hasContact(a->getComp<AABBComp>(), b->getComp<AABBComp>()));

    // Leaves a gap of half a point. Of the three frames that follow, one reports the end and the
    // others must stay silent.
    b->Node::setPosition(Vec2{10.5f, 0.0f});
    runFrames(3);
    expectMessages(logA, a.get(), {kBegin, kEnd}, b.get());
    expectMessages(logB, b.get(), {kBegin, kEnd}, a.get());
    EXPECT_TRUE(system->getContacts().empty());
}

TEST_F(AABBSystemTest, GrownBoxesEightPointsApartOverlapOnlyWhenBothAreGrown)
{
    struct Case {
        Size extendA;
        Size extendB;
        bool overlap;
    };
    // The gap is 18 - 10 = 8, and the growth applies to each side. With both grown the edges are
    // at 15 and 13 and overlap; with one grown they are at 15 and 18 and do not.
    const Case cases[] = {
        {{5.0f, 5.0f}, {5.0f, 5.0f}, true},
        {{5.0f, 5.0f}, {0.0f, 0.0f}, false},
        {{0.0f, 0.0f}, {0.0f, 0.0f}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.extendB.width);
        // Both entities go away at the end of each pass, so the next case starts without old
        // boxes.
        RefPtr<TestEntity> a = makeBox(Rect{0.0f, 0.0f, 10.0f, 10.0f}, c.extendA);
        RefPtr<TestEntity> b = makeBox(Rect{18.0f, 0.0f, 10.0f, 10.0f}, c.extendB);
        OverlapLog logA(a.get(), MessageId::AABBCollide);
        runFrames(1);
        EXPECT_EQ(logA.records.size(), c.overlap ? 1u : 0u);
    }
}

TEST_F(AABBSystemTest, BoxOverlappingTwoOthersMakesTwoPairsAndFourBegins)
{
    // The middle box covers x from 0 to 30, the others -5 to 5 and 25 to 35. The outer two do not
    // meet each other, which leaves two pairs with two owners each.
    RefPtr<TestEntity> middle = makeBox(Rect{0.0f, 0.0f, 30.0f, 10.0f});
    RefPtr<TestEntity> left = makeBox(Rect{-5.0f, 0.0f, 10.0f, 10.0f});
    RefPtr<TestEntity> right = makeBox(Rect{25.0f, 0.0f, 10.0f, 10.0f});
    OverlapLog logMiddle(middle.get(), MessageId::AABBCollide);
    OverlapLog logLeft(left.get(), MessageId::AABBCollide);
    OverlapLog logRight(right.get(), MessageId::AABBCollide);

    runFrames(2);

    EXPECT_EQ(system->getContacts().size(), 2u);
    ASSERT_EQ(logMiddle.records.size(), 2u);
    // The middle box hears of left before right, the order in which they were made.
    EXPECT_EQ(logMiddle.records[0].other, left.get());
    EXPECT_EQ(logMiddle.records[1].other, right.get());
    expectMessages(logLeft, left.get(), {kBegin}, middle.get());
    expectMessages(logRight, right.get(), {kBegin}, middle.get());
}

TEST_F(AABBSystemTest, RemovedBoxEndsItsOverlapsForEveryPartner)
{
    RefPtr<TestEntity> middle = makeBox(Rect{0.0f, 0.0f, 30.0f, 10.0f});
    RefPtr<TestEntity> left = makeBox(Rect{-5.0f, 0.0f, 10.0f, 10.0f});
    RefPtr<TestEntity> right = makeBox(Rect{25.0f, 0.0f, 10.0f, 10.0f});
    OverlapLog logLeft(left.get(), MessageId::AABBCollide);
    OverlapLog logRight(right.get(), MessageId::AABBCollide);
    runFrames(1);
    // Kept for comparing addresses alone; after the reset below it must not be dereferenced.
    const TestEntity* gone = middle.get();

    // Drops the last reference. No frame runs before the checks, so the ends have to go out during
    // the removal itself and not at the next update.
    middle.reset();

    expectMessages(logLeft, left.get(), {kBegin, kEnd}, gone);
    expectMessages(logRight, right.get(), {kBegin, kEnd}, gone);
    EXPECT_TRUE(system->getContacts().empty());
    // The system has to forget the box as well as its contacts, leaving left and right.
    EXPECT_EQ(system->getAABBs().size(), 2u);
    // The freed box is never looked at again.
    runFrames(2);
    EXPECT_EQ(logLeft.records.size(), 2u);
}

TEST_F(AABBSystemTest, BoxRemovedByAHandlerIsReportedEndedAfterItsBegin)
{
    RefPtr<TestEntity> a = makeBox(Rect{0.0f, 0.0f, 10.0f, 10.0f});
    RefPtr<TestEntity> b = makeBox(Rect{5.0f, 0.0f, 10.0f, 10.0f});
    OverlapLog logA(a.get(), MessageId::AABBCollide);
    // Whoever hears first takes b's box away while both begins are out.
    auto removeB = [&](const MessageDataAABBCollide&) {
        // Runs for every message of both logs, ends included. Once the box is gone getComp() gives
        // null and later calls do nothing.
        if (AABBComp* box = b->getComp<AABBComp>()) b->removeComp(box);
    };
    // Set on both logs, so the test does not depend on which owner is told first.
    logA.onMessage = removeB;
    OverlapLog logB(b.get(), MessageId::AABBCollide);
    logB.onMessage = removeB;

    runFrames(1);

    // Even if b hears first and loses its box before a's begin is out, a must get both messages in
    // this order; an end without a begin would confuse a listener that keeps count.
    expectMessages(logA, a.get(), {kBegin, kEnd}, b.get());
    EXPECT_TRUE(system->getContacts().empty());
    runFrames(2);
    EXPECT_EQ(logA.records.size(), 2u);
}

TEST(AABBCompTest, BoxIsCarriedThroughTheParentUnlessToldNotTo)
{
    struct Case {
        bool ignoreParent;
        Size extend;
        Rect expected;
    };
    // The parent sits at (100, 50) with scale 2, so a 10 x 10 model becomes 20 x 20 there. The
    // growth is added after scaling: by 1 and 2 on each side, 100 becomes 99, 50 becomes 48, and
    // the size 22 x 24.
    const Case cases[] = {
        {false, {0.0f, 0.0f}, {100.0f, 50.0f, 20.0f, 20.0f}},
        {true, {0.0f, 0.0f}, {0.0f, 0.0f, 10.0f, 10.0f}},
        {false, {1.0f, 2.0f}, {99.0f, 48.0f, 22.0f, 24.0f}},
    };
    RefPtr<Node> parent(Node::create());
    parent->setPosition(Vec2{100.0f, 50.0f});
    parent->setScale(2.0f);
    RefPtr<Node> model(Node::create());
    model->setContentSize(Size{10.0f, 10.0f});
    parent->addChild(model.get());
    for (const Case& c : cases) {
        AABBComp* comp = AABBComp::create(model.get(), c.extend, c.ignoreParent);
        Rect box = comp->getAABB();
        EXPECT_EQ(box, c.expected) << c.ignoreParent << " " << box.origin.x << "," << box.origin.y << " "
                                   << box.size.width << "x" << box.size.height;
        // The component was never added to an entity, so the test owns it and has to free it.
        delete comp;
    }
}

} // namespace
} // namespace pw
