// A rigid body on an entity of a bare world: units, the body a record asks for,
// the fixtures built from scene sizes, the filter, and which of node and body leads.
#include "physics/RigidbodyComp.h"

#include <gtest/gtest.h>
#include <json/json.h>

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "physics/PhysicsSystem.h"
#include "src/physics/PhysicsTestSupport.h"

namespace pw {
namespace {

using test::TestEntity;

// These tests hang a rigid body on a scene-node entity in a bare world and compare the node, the
// Box2D body and its fixtures. Sizes and positions go in as points, Box2D holds metres, and the
// helpers here convert shape vertices back to points for comparison. The test class gives its
// world a physics system before a test starts, and a body exists only once the component has been
// added to an entity, so a test attaches first and builds shapes afterwards. A later
// updateAllComps on the entity carries a position from whichever of node and body leads to the
// other.
struct Extent {
    float minX = FLT_MAX, minY = FLT_MAX, maxX = -FLT_MAX, maxY = -FLT_MAX;
};

// The polygon's vertices in points.
Extent extentOf(const b2Fixture* fixture)
{
    // The bounds start inverted, minimum at FLT_MAX and maximum at -FLT_MAX, so the first vertex
    // replaces all four.
    Extent e;
    // The cast is unchecked: pass only fixtures whose shape is a polygon, not the edges or circles
    // the component can also build.
    const auto* polygon = static_cast<const b2PolygonShape*>(fixture->GetShape());
    for (int i = 0; i < polygon->m_count; ++i) {
        Vec2 p = RigidbodyComp::convertToPointVector(polygon->m_vertices[i]);
        e.minX = std::min(e.minX, p.x);
        e.minY = std::min(e.minY, p.y);
        e.maxX = std::max(e.maxX, p.x);
        e.maxY = std::max(e.maxY, p.y);
    }
    return e;
}

// Walks the body's linked fixture list. A component without a body returns a null first fixture,
// so it counts as zero.
int countFixtures(const RigidbodyComp* rigidbody)
{
    int count = 0;
    for (b2Fixture* f = rigidbody->getFirstFixture(); f != nullptr; f = f->GetNext()) ++count;
    return count;
}

class RigidbodyCompTest : public ::testing::Test {
protected:
    RigidbodyCompTest()
    {
        // The world is built by its member initialiser before this body runs, so it can already
        // take the component. Entities added later find the system through the world.
        world->addComp(PhysicsSystem::create(Vec2{0.0f, -1960.0f}));
        system = world->getPhysicsSystem();
    }

    // An entity with a rigid body that has entered (and so has its body).
    RigidbodyComp* attach(TestEntity* entity, RigidbodyComp* rigidbody)
    {
        entity->addComp(rigidbody);
        return rigidbody;
    }

    RefPtr<World> world = test::makeBareWorld();
    // A borrowed pointer that keeps nothing alive. It must not be used once a test has removed the
    // system from the world.
    PhysicsSystem* system = nullptr;
};

TEST(RigidbodyCompUnitsTest, SixtyFourPointsMakeOneMetre)
{
    // One metre is 64 points on both axes and the sign is kept: 64 / 64 = 1 and -128 / 64 = -2. In
    // the other direction, 0.5 * 64 = 32 and 0.25 * 64 = 16.
    b2Vec2 metres = RigidbodyComp::convertToB2Vec2(Vec2{64.0f, -128.0f});
    EXPECT_FLOAT_EQ(metres.x, 1.0f);
    EXPECT_FLOAT_EQ(metres.y, -2.0f);
    Vec2 points = RigidbodyComp::convertToPointVector(b2Vec2(0.5f, 0.25f));
    EXPECT_FLOAT_EQ(points.x, 32.0f);
    EXPECT_FLOAT_EQ(points.y, 16.0f);
    EXPECT_FLOAT_EQ(RigidbodyComp::multPTM(1.5f), 96.0f);
    EXPECT_FLOAT_EQ(RigidbodyComp::divPTM(32.0f), 0.5f);
}

TEST_F(RigidbodyCompTest, BodyIsCreatedOnEnterAtTheGivenPositionAndDestroyedOnExit)
{
    RefPtr<TestEntity> entity = TestEntity::make(world.get());
    RigidbodyComp* rigidbody = RigidbodyComp::create(b2_dynamicBody, Vec2{128.0f, 64.0f});
    // Creation only stores the type and position. The body needs a physics world, which the
    // component can reach only through an entity.
    EXPECT_EQ(rigidbody->getBody(), nullptr);
    attach(entity.get(), rigidbody);

    ASSERT_NE(rigidbody->getBody(), nullptr);
    // The link must work both ways, so that code holding only a b2Body can get back to its
    // component.
    EXPECT_EQ(PhysicsSystem::getRigidbody(rigidbody->getBody()), rigidbody);
    EXPECT_EQ(rigidbody->getNode(), static_cast<Node*>(entity.get()));
    EXPECT_EQ(rigidbody->getOwnerEntity(), entity.get());
    // Box2D is asked directly here, so the values are metres: 128 / 64 = 2 and 64 / 64 = 1.
    EXPECT_FLOAT_EQ(rigidbody->getBody()->GetPosition().x, 2.0f);
    EXPECT_FLOAT_EQ(rigidbody->getBody()->GetPosition().y, 1.0f);
    EXPECT_EQ(system->getWorld()->GetBodyCount(), 1);

    // From here on the check goes through the world's body count, and the component pointer is not
    // used again.
    entity->removeComp(rigidbody);
    EXPECT_EQ(system->getWorld()->GetBodyCount(), 0);
}

TEST_F(RigidbodyCompTest, RecordDecidesBodyTypeLeaderAndSizeFactor)
{
    struct Case {
        const char* json;
        b2BodyType type;
        RigidbodyComp::SynchronizeType leader;
        Size sizeFactor;
    };
    // A missing bodyType means static. A static body is led by its node, while kinematic and
    // dynamic bodies lead theirs. The size factor is a string of width then height, so "{0.5,2}"
    // halves widths and doubles heights; without it both factors are 1.
    const Case cases[] = {
        {R"({})", b2_staticBody, RigidbodyComp::SynchronizeType::NodeLeading, {1.0f, 1.0f}},
        {R"({"bodyType": 1})", b2_kinematicBody, RigidbodyComp::SynchronizeType::BodyLeading, {1.0f, 1.0f}},
        {R"({"bodyType": 2, "sizeFactor": "{0.5,2}"})", b2_dynamicBody,
         RigidbodyComp::SynchronizeType::BodyLeading, {0.5f, 2.0f}},
        // A type the library does not have is read as static.
        {R"({"bodyType": 7})", b2_staticBody, RigidbodyComp::SynchronizeType::NodeLeading, {1.0f, 1.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        Json::Value json;
        ASSERT_TRUE(Json::Reader().parse(c.json, json));
        RigidbodyComp* rigidbody = RigidbodyComp::create(GameData::create(json));
        ASSERT_NE(rigidbody, nullptr);
        EXPECT_EQ(rigidbody->getBodyType(), c.type);
        EXPECT_EQ(rigidbody->getSynchronizeType(), c.leader);
        EXPECT_EQ(rigidbody->getSizeFactor(), c.sizeFactor);
        // This component was never added to an entity, so the test has to free it itself.
        delete rigidbody;
    }
}

TEST_F(RigidbodyCompTest, StaticBodyFromARecordFollowsItsNode)
{
    RefPtr<TestEntity> entity = TestEntity::make(world.get());
    // A null JSON value serves as an empty record, which gives a static body led by its node.
    RigidbodyComp* rigidbody = attach(entity.get(), RigidbodyComp::create(GameData::create(Json::Value())));

    // The qualified call skips the counting override and moves the node alone. The body learns of
    // it in the next update.
    entity->Node::setPosition(Vec2{100.0f, 40.0f});
    entity->updateAllComps(1.0f / 60.0f);

    EXPECT_EQ(rigidbody->getBodyType(), b2_staticBody);
    EXPECT_FLOAT_EQ(rigidbody->getPosition().x, 100.0f);
    EXPECT_FLOAT_EQ(rigidbody->getPosition().y, 40.0f);
}

TEST_F(RigidbodyCompTest, NodeFollowsADynamicBodyThroughItsOwnSetterOnly)
{
    RefPtr<TestEntity> entity = TestEntity::make(world.get());
    RigidbodyComp* rigidbody = attach(entity.get(), RigidbodyComp::create(b2_dynamicBody, Vec2{0.0f, 0.0f}));

    // Within the threshold nothing moves.
    rigidbody->setPosition(Vec2{0.005f, 0.0f});
    // The body is 0.005 points away from the node, which has to count as no movement. The exact
    // comparison below shows that the node was not written at all.
    entity->updateAllComps(1.0f / 60.0f);
    EXPECT_EQ(entity->getPosition(), Vec2(0.0f, 0.0f));

    rigidbody->setPosition(Vec2{64.0f, -32.0f});
    // The body leads, so the update copies its position to the node, converted back to points.
    entity->updateAllComps(1.0f / 60.0f);
    EXPECT_FLOAT_EQ(entity->getPosition().x, 64.0f);
    EXPECT_FLOAT_EQ(entity->getPosition().y, -32.0f);
    // The unit's overriding setter would push the body back to the node.
    EXPECT_EQ(entity->overriddenMoves, 0);
}

TEST_F(RigidbodyCompTest, BoxFromANodeCoversItsPictureWhateverTheAnchor)
{
    // The expected centre is position + (0.5 - anchor) * size. For anchor (0, 0) that is 10 + 50 =
    // 60 and 20 + 25 = 45; for anchor (1, 1) it is 10 - 50 = -40 and 20 - 25 = -5.
    struct Case {
        Vec2 anchor;
        Vec2 centre;
    };
    // A 100 x 50 picture placed at (10, 20).
    const Case cases[] = {
        {{0.0f, 0.0f}, {60.0f, 45.0f}},
        {{0.5f, 0.5f}, {10.0f, 20.0f}},
        {{1.0f, 1.0f}, {-40.0f, -5.0f}},
    };
    RefPtr<TestEntity> entity = TestEntity::make(world.get());
    RigidbodyComp* rigidbody = attach(entity.get(), RigidbodyComp::create(b2_staticBody, Vec2{}));
    RefPtr<Node> picture(Node::create());
    picture->setContentSize(Size{100.0f, 50.0f});
    picture->setPosition(Vec2{10.0f, 20.0f});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.anchor.x);
        picture->setAnchorPoint(c.anchor);
        // Each pass adds another box to the same body, so the returned fixture is measured, not
        // the body's whole list.
        b2Fixture* box = rigidbody->createBox(picture.get());
        ASSERT_NE(box, nullptr);
        Extent e = extentOf(box);
        // The vertices have been through metres and back in floats, hence a tolerance instead of
        // an exact match.
        EXPECT_NEAR((e.minX + e.maxX) * 0.5f, c.centre.x, 1e-3f);
        EXPECT_NEAR((e.minY + e.maxY) * 0.5f, c.centre.y, 1e-3f);
        EXPECT_NEAR(e.maxX - e.minX, 100.0f, 1e-3f);
        EXPECT_NEAR(e.maxY - e.minY, 50.0f, 1e-3f);
    }
}

TEST_F(RigidbodyCompTest, SizedShapesScaleBySizeFactorAndHumanoidBevelsItsCorners)
{
    RefPtr<TestEntity> entity = TestEntity::make(world.get());
    RigidbodyComp* rigidbody = attach(entity.get(), RigidbodyComp::create(b2_dynamicBody, Vec2{}));
    // Set before any shape is built, because the factor is applied while a shape's size is worked
    // out.
    rigidbody->setSizeFactor(Size{0.5f, 2.0f});
    RefPtr<Node> picture(Node::create());
    picture->setContentSize(Size{40.0f, 30.0f});
    picture->setAnchorPoint(Vec2{0.5f, 0.0f});
    picture->setPosition(Vec2{500.0f, 500.0f});

    Json::Value record;
    record["width"] = 64;
    record["height"] = 32;
    // The record's size takes the place of the picture's, and the factor still applies: 64 * 0.5 =
    // 32 wide and 32 * 2 = 64 high. The picture's own 40 x 30 would have given 20 x 60.
    Extent fromRecord = extentOf(rigidbody->createBox(picture.get(), GameData::create(record)));
    EXPECT_NEAR(fromRecord.maxX - fromRecord.minX, 32.0f, 1e-3f);
    EXPECT_NEAR(fromRecord.maxY - fromRecord.minY, 64.0f, 1e-3f);

    // 20 x 60 around the feet at the node's own origin (position not added).
    b2Fixture* humanoid = rigidbody->createHumanoid(picture.get());
    ASSERT_NE(humanoid, nullptr);
    const auto* polygon = static_cast<const b2PolygonShape*>(humanoid->GetShape());
    // Each of the four corners is cut off, which replaces one vertex with two.
    EXPECT_EQ(polygon->m_count, 8);
    Extent e = extentOf(humanoid);
    // The anchor (0.5, 0) puts the origin at the middle of the bottom edge, so 40 * 0.5 = 20 runs
    // from -10 to 10 and 30 * 2 = 60 runs from 0 to 60. Adding the picture's position would shift
    // every bound by 500.
    EXPECT_NEAR(e.minX, -10.0f, 1e-3f);
    EXPECT_NEAR(e.maxX, 10.0f, 1e-3f);
    EXPECT_NEAR(e.minY, 0.0f, 1e-3f);
    EXPECT_NEAR(e.maxY, 60.0f, 1e-3f);
    // No vertex sits on a box corner.
    for (int i = 0; i < polygon->m_count; ++i) {
        Vec2 p = RigidbodyComp::convertToPointVector(polygon->m_vertices[i]);
        // The box is symmetrical in x, so the absolute value covers left and right at once, while
        // y is tried against the bottom (0) and the top (60).
        bool atCorner = (std::abs(std::abs(p.x) - 10.0f) < 1e-3f) &&
                        (std::abs(p.y) < 1e-3f || std::abs(p.y - 60.0f) < 1e-3f);
        EXPECT_FALSE(atCorner) << p.x << "," << p.y;
    }
}

TEST_F(RigidbodyCompTest, ShapesWithoutSizeAreNotCreated)
{
    RefPtr<TestEntity> entity = TestEntity::make(world.get());
    RigidbodyComp* rigidbody = attach(entity.get(), RigidbodyComp::create(b2_dynamicBody, Vec2{}));
    RefPtr<Node> empty(Node::create());

    // One side at zero or below is enough to refuse a box, even when the other side is valid.
    EXPECT_EQ(rigidbody->createBox(Size{0.0f, 10.0f}, Vec2{}), nullptr);
    EXPECT_EQ(rigidbody->createBox(Size{10.0f, -1.0f}, Vec2{}), nullptr);
    EXPECT_EQ(rigidbody->createBox(empty.get()), nullptr);
    // A record without width and height adds no size, so the node's empty content size decides and
    // the box is refused.
    EXPECT_EQ(rigidbody->createBox(empty.get(), GameData::create(Json::Value())), nullptr);
    EXPECT_EQ(rigidbody->createHumanoid(empty.get()), nullptr);
    EXPECT_EQ(rigidbody->createCircle(0.0f, Vec2{}), nullptr);
    // Equal end points make an edge of zero length.
    EXPECT_EQ(rigidbody->createEdge(Vec2{5.0f, 5.0f}, Vec2{5.0f, 5.0f}), nullptr);
    // A refusal must come before anything is added to the body, so a null result leaves no fixture
    // behind.
    EXPECT_EQ(countFixtures(rigidbody), 0);
    // The body still steps.
    world->update(1.0f / 60.0f);
}

TEST_F(RigidbodyCompTest, FilterSetBeforeAnyFixtureReachesFixturesCreatedLater)
{
    RefPtr<TestEntity> entity = TestEntity::make(world.get());
    RigidbodyComp* rigidbody = RigidbodyComp::create(b2_staticBody, Vec2{});
    // There is no body yet, so the component has to remember the filter and apply it to each
    // fixture it makes. The mask comes first and the category second; 14 and 1 share no bits, so
    // swapping them would show.
    rigidbody->setMaskAndCategoryBitsForAll(14, 1);
    attach(entity.get(), rigidbody);

    b2Fixture* box = rigidbody->createBox(Size{64.0f, 64.0f}, Vec2{});
    b2Fixture* edge = rigidbody->createEdge(Vec2{0.0f, 0.0f}, Vec2{64.0f, 0.0f});
    for (b2Fixture* fixture : {box, edge}) {
        ASSERT_NE(fixture, nullptr);
        EXPECT_EQ(fixture->GetFilterData().categoryBits, 1);
        EXPECT_EQ(fixture->GetFilterData().maskBits, 14);
    }

    // And a change reaches the fixtures that exist.
    rigidbody->setMaskAndCategoryBitsForAll(15, 4);
    // One fixture is checked for its category and the other for its mask, so the change must have
    // gone past the first fixture in the list.
    EXPECT_EQ(box->GetFilterData().categoryBits, 4);
    EXPECT_EQ(edge->GetFilterData().maskBits, 15);
}

TEST_F(RigidbodyCompTest, EdgeBoxRunsBottomRightTopLeft)
{
    RefPtr<TestEntity> entity = TestEntity::make(world.get());
    RigidbodyComp* rigidbody = attach(entity.get(), RigidbodyComp::create(b2_staticBody, Vec2{}));
    // The offset is the lower left corner: x runs from 64 to 64 + 640 = 704 and y from 0 to 128.
    ASSERT_TRUE(rigidbody->createEdgeBox(Size{640.0f, 128.0f}, Vec2{64.0f, 0.0f}));

    // The library lists the newest fixture first.
    const Vec2 expected[4][2] = {{{64, 0}, {704, 0}}, {{704, 0}, {704, 128}}, {{704, 128}, {64, 128}},
                                 {{64, 128}, {64, 0}}};
    // The list begins with the left edge, which was made last, so the index counts down from 3 to
    // match the creation order of the table.
    int index = 3;
    for (b2Fixture* f = rigidbody->getFirstFixture(); f != nullptr; f = f->GetNext(), --index) {
        // Stops the test before a fifth edge could read in front of the table.
        ASSERT_GE(index, 0);
        const auto* edge = static_cast<const b2EdgeShape*>(f->GetShape());
        Vec2 a = RigidbodyComp::convertToPointVector(edge->m_vertex1);
        Vec2 b = RigidbodyComp::convertToPointVector(edge->m_vertex2);
        // Both ends are compared in order, so an edge running backwards fails too. Each edge
        // starts where the previous one ended.
        EXPECT_NEAR(a.distance(expected[index][0]), 0.0f, 1e-3f) << index;
        EXPECT_NEAR(b.distance(expected[index][1]), 0.0f, 1e-3f) << index;
    }
    // Ending at -1 proves that exactly four edges were visited.
    EXPECT_EQ(index, -1);
}

TEST_F(RigidbodyCompTest, WithoutAPhysicsSystemThereIsNoBodyAndNothingBreaks)
{
    // The test class's own world has a physics system, so this case needs a second world without
    // one.
    RefPtr<World> bare = test::makeBareWorld();
    RefPtr<TestEntity> entity = TestEntity::make(bare.get());
    RigidbodyComp* rigidbody = attach(entity.get(), RigidbodyComp::create(b2_dynamicBody, Vec2{}));

    EXPECT_EQ(rigidbody->getBody(), nullptr);
    EXPECT_EQ(rigidbody->createBox(Size{10.0f, 10.0f}, Vec2{}), nullptr);
    // With no body to hold it, the position stays in the component and is read back unchanged
    // below, even after an update.
    rigidbody->setPosition(Vec2{32.0f, 32.0f});
    rigidbody->setLinearVelocity(Vec2{10.0f, 0.0f});
    entity->updateAllComps(1.0f / 60.0f);
    EXPECT_EQ(rigidbody->getPosition(), Vec2(32.0f, 32.0f));
}

TEST_F(RigidbodyCompTest, PhysicsSystemLeavingFirstLeavesItsRigidBodiesWithoutBodies)
{
    RefPtr<TestEntity> entity = TestEntity::make(world.get());
    RigidbodyComp* rigidbody = attach(entity.get(), RigidbodyComp::create(b2_dynamicBody, Vec2{}));
    rigidbody->createBox(Size{10.0f, 10.0f}, Vec2{});

    // The system goes first while a body and a fixture still exist. The component must drop its
    // body pointer here, or its later update and removal would touch a body whose physics world is
    // gone.
    world->removeComp(system);
    EXPECT_EQ(world->getPhysicsSystem(), nullptr);
    EXPECT_EQ(rigidbody->getBody(), nullptr);
    EXPECT_EQ(rigidbody->getFirstFixture(), nullptr);
    entity->updateAllComps(1.0f / 60.0f);
    entity->removeComp(rigidbody);
}

} // namespace
} // namespace pw
