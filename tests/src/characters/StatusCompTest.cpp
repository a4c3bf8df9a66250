// The unit status: directions in and out of a unit's own gravity, what a turn
// of gravity does to the unit, the gravity it applies to its body, and the
// look ahead for walls and drops.
#include "characters/StatusComp.h"

#include <gtest/gtest.h>

#include <json/value.h>

#include <cmath>

#include "characters/Character.h"
#include "characters/MonitorComp.h"
#include "engine/render/Image.h"

#include "engine/base/RefPtr.h"
#include "framework/MessageId.h"
#include "physics/PhysicsSystem.h"
#include "physics/RigidbodyComp.h"
#include "src/physics/PhysicsTestSupport.h"
#include "tests/src/world/TerrainTestWorld.h"
#include "world/BlockTag.h"
#include "world/GameTerrain.h"
#include "world/Unit.h"

namespace pw {
namespace {

// A status with no unit: only its gravity and the conversions.
std::unique_ptr<StatusComp> statusWithGravity(Direction gravity)
{
    std::unique_ptr<StatusComp> status(StatusComp::create());
    status->changeGravityDirection(gravity);
    return status;
}

TEST(StatusCompDirections, ConvertBetweenScreenAndGravityFrames)
{
    using D = Direction;
    struct Case {
        D gravity;
        D relative;
        D absolute;
    };
    const Case cases[] = {
        {D::Down, D::Right, D::Right},   {D::Down, D::LeftUp, D::LeftUp},
        {D::Left, D::Down, D::Left},     {D::Left, D::Right, D::Down},
        {D::Left, D::Up, D::Right},      {D::Left, D::LeftDown, D::LeftUp},
        {D::Up, D::RightDown, D::LeftUp}, {D::Up, D::Left, D::Right},
        {D::Right, D::Down, D::Right},   {D::Right, D::LeftDown, D::RightDown},
    };
    for (const Case& c : cases) {
        auto status = statusWithGravity(c.gravity);
        SCOPED_TRACE(testing::Message() << "gravity " << static_cast<int>(c.gravity) << " relative "
                                        << static_cast<int>(c.relative));
        EXPECT_EQ(status->convertDirectionToAbsolute(c.relative), c.absolute);
        EXPECT_EQ(status->convertDirectionToRelative(c.absolute), c.relative);
    }
    // Every way round and back, for every gravity: the subtraction must wrap
    // into 0..3 rather than go negative.
    for (D gravity : {D::Down, D::Right, D::Up, D::Left}) {
        auto status = statusWithGravity(gravity);
        for (int d = 0; d < 8; ++d) {
            const D direction = static_cast<D>(d);
            const D relative = status->convertDirectionToRelative(direction);
            EXPECT_GE(static_cast<int>(relative), d < 4 ? 0 : 4);
            EXPECT_LT(static_cast<int>(relative), d < 4 ? 4 : 8);
            EXPECT_EQ(status->convertDirectionToAbsolute(relative), direction);
        }
        EXPECT_EQ(status->convertDirectionToRelative(D::None), D::None);
    }
}

TEST(StatusCompDirections, VectorsTurnWithTheGravity)
{
    auto left = statusWithGravity(Direction::Left);
    EXPECT_EQ(left->getDirectionOffset(), 3);
    // "Down" for a unit pulled to the left is the screen's left.
    const Vec2 down = left->convertVec2ToAbsolute(Vec2{0, -10});
    EXPECT_NEAR(down.x, -10.0f, 1e-4f);
    EXPECT_NEAR(down.y, 0.0f, 1e-4f);
    const Vec2 back = left->convertVec2ToRelative(down);
    EXPECT_NEAR(back.x, 0.0f, 1e-4f);
    EXPECT_NEAR(back.y, -10.0f, 1e-4f);
}

// A unit whose collision box is 40 x 60 with its feet (model anchor at the
// bottom middle) at `position`.
RefPtr<Unit> makeUnit(World* world, const Vec2& position, bool withModel = true)
{
    RefPtr<Unit> unit(Unit::create(EntityType::Character));
    if (world) unit->initWithContext(world);
    if (withModel) {
        Node* model = Node::create();
        model->setContentSize(Size{40, 60});
        model->setAnchorPoint(Vec2::ANCHOR_MIDDLE_BOTTOM);
        model->setScale(0.5f);
        unit->addChild(model);
        unit->setModel(model);
    }
    unit->setCollideSize(Size{40, 60});
    unit->setPosition(position);
    return unit;
}

StatusComp* addStatus(Unit* unit, const GameDataPtr& data = nullptr)
{
    StatusComp* status = StatusComp::create(data);
    unit->addComp(status);
    unit->setStatus(status);
    return status;
}

void expectNear(const Vec2& actual, const Vec2& expected)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-3f) << "x";
    EXPECT_NEAR(actual.y, expected.y, 1e-3f) << "y";
}

TEST(StatusCompGravity, TurningUpsideDownLiftsTurnsMirrorsAndTells)
{
    RefPtr<Unit> unit = makeUnit(nullptr, Vec2{100, 64});
    StatusComp* status = addStatus(unit.get());
    test::MessageLog<MessageDataGravityChanged> log(unit.get(), MessageId::CharacterGravityChanged);

    EXPECT_FALSE(status->changeGravityDirection(Direction::Down));
    EXPECT_TRUE(log.records.empty());
    EXPECT_EQ(unit->getPosition(), (Vec2{100, 64}));

    ASSERT_TRUE(status->changeGravityDirection(Direction::Up));
    expectNear(unit->getPosition(), Vec2{100, 64 + 0.98f * 60});
    EXPECT_FLOAT_EQ(unit->getRotation(), -180.0f);
    EXPECT_TRUE(status->isUpsidedown());
    // Mirrored in her own frame, so that the turned picture still looks the
    // way she looked on screen.
    EXPECT_EQ(status->getFacingDirection(), Direction::Left);
    EXPECT_EQ(status->getFacingDirectionAbsolutely(), Direction::Right);
    EXPECT_FLOAT_EQ(unit->getModel()->getScaleX(), -0.5f);
    ASSERT_EQ(log.records.size(), 1u);
    EXPECT_EQ(log.records[0].unit, unit.get());
    EXPECT_EQ(log.records[0].oldDirection, Direction::Down);
    EXPECT_EQ(log.records[0].newDirection, Direction::Up);

    // Sideways gravity does not move the unit, only turns it.
    const Vec2 before = unit->getPosition();
    ASSERT_TRUE(status->changeGravityDirection(Direction::Left));
    EXPECT_EQ(unit->getPosition(), before);
    EXPECT_FLOAT_EQ(unit->getRotation(), -270.0f);
    ASSERT_TRUE(status->flipGravity());
    EXPECT_EQ(status->getGravityDirection(), Direction::Right);
    EXPECT_EQ(log.records.size(), 3u);
}

TEST(StatusCompGravity, FacingLivesInTheModelsScale)
{
    GameDataPtr record = GameData::create();
    record->putString("facing", "left");
    RefPtr<Unit> unit = makeUnit(nullptr, Vec2{0, 0});
    StatusComp* status = addStatus(unit.get(), record);
    EXPECT_EQ(status->getNormalFacing(), Direction::Left);
    EXPECT_EQ(status->getFacingDirection(), Direction::Left);
    status->setFacing(Direction::Right);
    EXPECT_FLOAT_EQ(unit->getModel()->getScaleX(), -0.5f);
    EXPECT_EQ(status->getFacingDirection(), Direction::Right);
    status->setFacing(Direction::Left);
    EXPECT_FLOAT_EQ(unit->getModel()->getScaleX(), 0.5f);

    // A unit whose picture failed to load still keeps its facing.
    RefPtr<Unit> bare = makeUnit(nullptr, Vec2{0, 0}, false);
    StatusComp* bareStatus = addStatus(bare.get());
    bareStatus->setFacing(Direction::Left);
    EXPECT_EQ(bareStatus->getFacingDirection(), Direction::Left);
    bareStatus->changeGravityDirection(Direction::Up);
    EXPECT_EQ(bareStatus->getFacingDirectionAbsolutely(), Direction::Left);
}

TEST(StatusCompGravity, CornerPointsFollowTheGravity)
{
    RefPtr<Unit> unit = makeUnit(nullptr, Vec2{100, 64});
    StatusComp* status = addStatus(unit.get());
    expectNear(status->getCornerPos(Direction::Down), Vec2{100, 65});
    expectNear(status->getCornerPos(Direction::LeftUp), Vec2{81, 123});
    expectNear(status->getFootFacingPos(), Vec2{119, 65});

    // Hanging from a ceiling her feet are at the top of the box and her front
    // foot is still on the screen's right.
    status->changeGravityDirection(Direction::Up);
    const float feet = 64 + 0.98f * 60;
    expectNear(status->getCornerPos(Direction::Down), Vec2{100, feet - 1});
    expectNear(status->getCornerPosAbsolutely(Direction::Down), Vec2{100, feet - 59});
    expectNear(status->getFootFacingPos(), Vec2{119, feet - 1});
}

class StatusCompWorldTest : public test::TerrainTestWorld {
protected:
    void TearDown() override
    {
        if (unit) unit->clearAllComps();
        unit.reset();
        TerrainTestWorld::TearDown();
    }

    RefPtr<Unit> unit;
};

TEST_F(StatusCompWorldTest, OwnGravityPullsTheBodyWithTheWorldsStrength)
{
    makeWorlds(20, 20);
    PhysicsSystem* physics = black->getPhysicsSystem();
    for (Direction gravity : {Direction::Down, Direction::Up, Direction::Left, Direction::Right}) {
        SCOPED_TRACE(static_cast<int>(gravity));
        unit = makeUnit(black, Vec2{640, 640});
        RigidbodyComp* rigidbody = RigidbodyComp::create(b2_dynamicBody, Vec2{640, 640});
        unit->addComp(rigidbody);
        unit->setRigidbody(rigidbody);
        rigidbody->createBox(Size{40, 60}, Vec2{0, 30});
        StatusComp* status = addStatus(unit.get());
        status->changeGravityDirection(gravity);
        const int frames = 30;
        for (int i = 0; i < frames; ++i) {
            status->onCompUpdate(1.0f / 60.0f);
            physics->step(1.0f / 60.0f);
        }
        const Vec2 expected = getOffsetByDirection(gravity) * (1960.0f * frames / 60.0f);
        const Vec2 velocity = status->getAbsoluteVelocity();
        EXPECT_NEAR(velocity.x, expected.x, 1.0f);
        EXPECT_NEAR(velocity.y, expected.y, 1.0f);
        // In her own frame she is always falling "down".
        EXPECT_LT(status->getRelativeVelocity().y, -900.0f);
        unit->clearAllComps();
    }
}

TEST_F(StatusCompWorldTest, LooksAheadForWallsAndDrops)
{
    makeWorlds(8, 7);
    load(black, {
                    "........",
                    "........",
                    "#......#",
                    "#......#",
                    "#......#",
                    "###....#",
                    "###....#",
                });
    struct Case {
        Vec2 position;
        Direction screenFacing;
        bool upsideDown;
        int expected;
    };
    const Case cases[] = {
        {{96, 128}, Direction::Right, false, 0},  // flat ground ahead
        {{160, 128}, Direction::Right, false, -1}, // the ledge
        {{96, 128}, Direction::Left, false, 1},    // the wall on the left
        {{400, 128}, Direction::Right, false, 1},  // the wall on the right
        {{160, 128}, Direction::Left, false, 0},   // ground behind the ledge
        // Upside down "down" is up the screen: the open air over the ground
        // ahead is a drop for her.
        {{96, 128}, Direction::Right, true, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.position.x << " facing " << static_cast<int>(c.screenFacing)
                                        << (c.upsideDown ? " upside down" : ""));
        unit = makeUnit(black, c.position);
        StatusComp* status = addStatus(unit.get());
        if (c.upsideDown) {
            status->changeGravityDirection(Direction::Up);
            unit->setPosition(c.position);
        }
        status->setFacing(status->convertDirectionToRelative(c.screenFacing));
        ASSERT_EQ(status->getFacingDirectionAbsolutely(), c.screenFacing);
        EXPECT_EQ(status->getHorizonAhead(), c.expected);
        unit->clearAllComps();
    }

    // Something tagged over the drop (a box, a raft) is not a drop.
    ASSERT_TRUE(blackTerrain()->addBlockTag(BlockTag::create(blackTerrain(), Vec2{3, 2})));
    unit = makeUnit(black, Vec2{160, 128});
    EXPECT_EQ(addStatus(unit.get())->getHorizonAhead(), 0);
}

TEST_F(StatusCompWorldTest, OnlyCharactersMayAskToFlip)
{
    makeWorlds(4, 4);
    load(black, {"....", "....", "####", "####"});
    unit = makeUnit(black, Vec2{96, 128});
    EXPECT_EQ(addStatus(unit.get())->canFlip(), 0);
}

TEST_F(StatusCompWorldTest, TheHeroMayFlipOnlyOverGroundDeeperThanSheIsTall)
{
    makeWorlds(10, 6);
    load(black, {"..........", "..........", "..........", "..........", ".....#####", "##########"});
    Image image(2, 3, std::vector<std::uint8_t>(24, 200), false);
    scratch.write("art/hero.png", "");
    image.saveToPNG(scratch.path() + "art/hero.png");
    Json::Value record;
    record["height"] = 92;
    record["anchor"] = "{0.5,0}";
    record["render"]["textureFile"] = "art/hero.png";
    record["render"]["anchor"] = "{0.5,0}";
    record["rigidbody"]["bodyType"] = 2;
    RefPtr<Character> hero(Character::create());
    hero->initWithContext(black);
    hero->loadWithData(GameData::create(record));
    ASSERT_GT(hero->getCollideSize().height, 91.0f);
    StatusComp* status = hero->getUnitStatus();

    struct Case {
        Vec2 feet;
        int expected;
    };
    const Case cases[] = {
        {{96, 64}, 0},   // one block deep: she would come out inside the ground
        {{448, 128}, 1}, // two blocks deep
        {{320, 128}, 0}, // one foot over the step's edge
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.feet.x);
        hero->setPosition(c.feet);
        EXPECT_EQ(status->canFlip(), c.expected);
    }

    // A tag under a foot that forbids the flip (a glass floor, say).
    BlockTag* glass = BlockTag::create(blackTerrain(), Vec2{7, 2});
    glass->setIsCanFlip(false);
    ASSERT_TRUE(blackTerrain()->addBlockTag(glass));
    hero->setPosition(Vec2{448, 128});
    EXPECT_EQ(status->canFlip(), 0);
    blackTerrain()->removeBlockTag(glass);
    EXPECT_EQ(status->canFlip(), 1);

    // In mid-air.
    hero->getRigidbody()->setLinearVelocity(Vec2{0, -100});
    hero->getMonitor()->onCompUpdate(1.0f / 60.0f);
    ASSERT_TRUE(hero->isOnSky());
    EXPECT_EQ(status->canFlip(), -1);
    hero->clearAllComps();
}

} // namespace
} // namespace pw
