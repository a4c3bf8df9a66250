// A block's edges on its static body: one edge per side in the block's order,
// low friction and the body's filter, rebuilt without doubling, and gone when
// the frame (or the body under it) goes.
#include "components/box/BoxFrameComp.h"

#include <gtest/gtest.h>

#include "physics/PhysicsSystem.h"
#include "physics/RigidbodyComp.h"
#include "src/physics/PhysicsTestSupport.h"

namespace pw {
namespace {

using test::TestEntity;

// The four straight sides, for sweeping over the edges a frame can hold. Diagonals are left out
// because a lookup with one gives null.
constexpr Direction kSides[] = {Direction::Right, Direction::Up, Direction::Left, Direction::Down};

// Walks Box2D's own fixture list on the body, so it counts what is really attached, whoever made
// it. A doubled or left-over edge shows up here even when the frame no longer knows of it.
int countFixtures(const RigidbodyComp* rigidbody)
{
    int count = 0;
    for (b2Fixture* f = rigidbody->getFirstFixture(); f != nullptr; f = f->GetNext()) ++count;
    return count;
}

class BoxFrameCompTest : public ::testing::Test {
protected:
    // The physics system joins the world before the body is made, and the body gets its filter
    // before the frame exists, so edges built later can take it over. Adding the frame builds
    // nothing yet; each test calls for the edges itself.
    BoxFrameCompTest()
    {
        world->addComp(PhysicsSystem::create(Vec2{0.0f, -1960.0f}));
        block = TestEntity::make(world.get());
        rigidbody = RigidbodyComp::create(b2_staticBody, Vec2{96.0f, 32.0f});
        rigidbody->setMaskAndCategoryBitsForAll(14, 1);
        block->addComp(rigidbody);
        frame = BoxFrameComp::create(Size{64.0f, 32.0f});
        block->addComp(frame);
    }

    // Declared before the block so that it is destroyed after it: members go in reverse order.
    RefPtr<World> world = test::makeBareWorld();
    RefPtr<TestEntity> block;
    // Plain pointers to components added to the block; a test that removes one must not use its
    // pointer afterwards.
    RigidbodyComp* rigidbody = nullptr;
    BoxFrameComp* frame = nullptr;
};

TEST_F(BoxFrameCompTest, EachSideRunsBetweenItsCornersWithLowFrictionAndTheBodysFilter)
{
    // Corners are in the body's own space, so its place at (96, 32) does not enter. Half of 64 x
    // 32 gives 32 and 16, and each side starts where the one before it ended, counter-clockwise
    // from the lower right.
    struct Case {
        Direction side;
        Vec2 from;
        Vec2 to;
    };
    // A 64 x 32 box centred on the block.
    const Case cases[] = {
        {Direction::Right, {32.0f, -16.0f}, {32.0f, 16.0f}},
        {Direction::Up, {32.0f, 16.0f}, {-32.0f, 16.0f}},
        {Direction::Left, {-32.0f, 16.0f}, {-32.0f, -16.0f}},
        {Direction::Down, {-32.0f, -16.0f}, {32.0f, -16.0f}},
    };
    EXPECT_EQ(countFixtures(rigidbody), 0);
    frame->updateFixtures();
    EXPECT_EQ(countFixtures(rigidbody), 4);

    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.side));
        b2Fixture* edge = frame->getEdgeFixture(c.side);
        ASSERT_NE(edge, nullptr);
        EXPECT_EQ(edge->GetBody(), rigidbody->getBody());
        ASSERT_EQ(edge->GetType(), b2Shape::e_edge);
        // The cast is valid only because the shape type was asserted just above.
        const auto* shape = static_cast<const b2EdgeShape*>(edge->GetShape());
        // Box2D holds the vertices in its own units, so they are converted back to points and
        // compared within a tolerance.
        EXPECT_NEAR(RigidbodyComp::convertToPointVector(shape->m_vertex1).distance(c.from), 0.0f, 1e-3f);
        EXPECT_NEAR(RigidbodyComp::convertToPointVector(shape->m_vertex2).distance(c.to), 0.0f, 1e-3f);
        EXPECT_FLOAT_EQ(edge->GetFriction(), 0.01f);
        EXPECT_EQ(edge->GetFilterData().categoryBits, 1);
        EXPECT_EQ(edge->GetFilterData().maskBits, 14);
    }
    EXPECT_EQ(frame->getEdgeFixture(Direction::RightUp), nullptr);
    EXPECT_EQ(frame->buildEdgeFixture(Direction::None), nullptr);
}

TEST_F(BoxFrameCompTest, RebuildingReplacesAndRemovingDropsOnlyThatSide)
{
    frame->updateFixtures();
    // Building a side that already exists must drop the old edge first: the count stays 4, not 5.
    b2Fixture* newUp = frame->buildEdgeFixture(Direction::Up);
    ASSERT_NE(newUp, nullptr);
    EXPECT_EQ(frame->getEdgeFixture(Direction::Up), newUp);
    EXPECT_EQ(countFixtures(rigidbody), 4);

    frame->updateFixtures();
    EXPECT_EQ(countFixtures(rigidbody), 4);

    frame->removeEdgeFixture(Direction::Left);
    // Removing a side twice is harmless: the count ends at 3, not 2.
    frame->removeEdgeFixture(Direction::Left);
    EXPECT_EQ(frame->getEdgeFixture(Direction::Left), nullptr);
    EXPECT_NE(frame->getEdgeFixture(Direction::Right), nullptr);
    EXPECT_EQ(countFixtures(rigidbody), 3);
}

TEST_F(BoxFrameCompTest, LeavingTakesItsEdgesAndLeavesTheBodysOtherFixtures)
{
    // A fixture the frame did not make: 1 box and 4 edges give 5, and only the box remains once
    // the frame leaves.
    rigidbody->createBox(Size{10.0f, 10.0f}, Vec2{});
    frame->updateFixtures();
    EXPECT_EQ(countFixtures(rigidbody), 5);

    block->removeComp(frame);

    EXPECT_EQ(countFixtures(rigidbody), 1);
}

TEST_F(BoxFrameCompTest, EdgesOfABodyThatWentAwayAreForgottenNotTouched)
{
    frame->updateFixtures();
    // Box2D destroys fixtures along with their body, so edge pointers kept past this point would
    // dangle.
    block->removeComp(rigidbody);

    for (Direction side : kSides) EXPECT_EQ(frame->getEdgeFixture(side), nullptr);
    EXPECT_EQ(frame->buildEdgeFixture(Direction::Up), nullptr);
    // With no body left, a removal must simply return.
    frame->removeEdgeFixture(Direction::Down);

    // A new body starts without edges until they are built again.
    RigidbodyComp* again = RigidbodyComp::create(b2_staticBody, Vec2{96.0f, 32.0f});
    block->addComp(again);
    for (Direction side : kSides) EXPECT_EQ(frame->getEdgeFixture(side), nullptr);
    frame->updateFixtures();
    EXPECT_EQ(countFixtures(again), 4);
}

TEST(BoxFrameCompAloneTest, WithoutARigidBodyOrASizeNothingIsBuilt)
{
    RefPtr<World> world = test::makeBareWorld();
    world->addComp(PhysicsSystem::create(Vec2{0.0f, -1960.0f}));
    RefPtr<TestEntity> decoration = TestEntity::make(world.get());
    BoxFrameComp* frame = BoxFrameComp::create(Size{64.0f, 64.0f});
    decoration->addComp(frame);
    frame->updateFixtures();
    for (Direction side : kSides) EXPECT_EQ(frame->getEdgeFixture(side), nullptr);

    // A flat box has no left or right side; its top and bottom still exist.
    RefPtr<TestEntity> flat = TestEntity::make(world.get());
    RigidbodyComp* rigidbody = RigidbodyComp::create(b2_staticBody, Vec2{});
    flat->addComp(rigidbody);
    // With height 0 the right side would run from (32, 0) to (32, 0), which has no length. Top and
    // bottom both span x from -32 to 32 at y = 0, hence two fixtures.
    BoxFrameComp* flatFrame = BoxFrameComp::create(Size{64.0f, 0.0f});
    flat->addComp(flatFrame);
    flatFrame->updateFixtures();
    EXPECT_EQ(flatFrame->getEdgeFixture(Direction::Right), nullptr);
    EXPECT_EQ(flatFrame->getEdgeFixture(Direction::Left), nullptr);
    EXPECT_NE(flatFrame->getEdgeFixture(Direction::Up), nullptr);
    EXPECT_EQ(countFixtures(rigidbody), 2);
}

} // namespace
} // namespace pw
