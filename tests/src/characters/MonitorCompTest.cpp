// The ground monitor: in the air, on terrain or at rest on something else, as
// a character's body moves; the jump it allows; and the reports that the
// ground ends or a wall rises ahead.
#include "characters/MonitorComp.h"

#include <gtest/gtest.h>

#include <json/value.h>

#include "characters/Character.h"
#include "characters/MovementComp.h"
#include "characters/StatusComp.h"
#include "engine/base/RefPtr.h"
#include "engine/render/Image.h"
#include "framework/MessageId.h"
#include "physics/MessageDataRigidbodyCollide.h"
#include "physics/RigidbodyComp.h"
#include "src/physics/PhysicsTestSupport.h"
#include "tests/src/world/TerrainTestWorld.h"
#include "world/Boundary.h"
#include "world/GameTerrain.h"

namespace pw {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

class MonitorCompTest : public test::TerrainTestWorld {
protected:
    void SetUp() override
    {
        TerrainTestWorld::SetUp();
        // Ground under the left half with a ledge at x = 384, a ceiling over
        // it, and a lone block standing on the right.
        makeWorlds(12, 8);
        load(black, {"######......", "............", "............", "............", "............",
                     "............", "..........#.", "######......"});
        Image image(2, 3, std::vector<std::uint8_t>(24, 200), false);
        scratch.write("art/walker.png", "");
        image.saveToPNG(scratch.path() + "art/walker.png");
        Json::Value record;
        record["width"] = 40;
        record["height"] = 60;
        record["anchor"] = "{0.5,0}";
        record["render"]["textureFile"] = "art/walker.png";
        record["render"]["anchor"] = "{0.5,0}";
        record["rigidbody"]["bodyType"] = 2;
        record["movement"]["jumpHeight"] = 500;
        character = Character::create();
        character->initWithContext(black);
        character->loadWithData(GameData::create(record));
        character->setPosition(kOnGround);
    }

    void TearDown() override
    {
        character->clearAllComps();
        character.reset();
        TerrainTestWorld::TearDown();
    }

    MonitorComp* monitor() const { return character->getMonitor(); }
    void setVelocity(const Vec2& v) const { character->getRigidbody()->setLinearVelocity(v); }
    // Where the body is and how it moves, then one monitor update.
    MonitorState settle(const Vec2& position, const Vec2& velocity) const
    {
        character->setPosition(position);
        setVelocity(velocity);
        monitor()->onCompUpdate(kFrame);
        return monitor()->getState();
    }

    static constexpr Vec2 kOnGround{160, 64};
    static constexpr Vec2 kInTheAir{160, 300};
    RefPtr<Character> character;
};

TEST_F(MonitorCompTest, LandingIsRecognisedOneUpdateAfterTheBodyStops)
{
    EXPECT_EQ(monitor()->getState(), MonitorState::Ground);
    EXPECT_EQ(settle(kInTheAir, Vec2{0, 300}), MonitorState::Sky);
    monitor()->onCompUpdate(kFrame);
    EXPECT_NEAR(monitor()->getMonitorTime(), kFrame, 1e-6f);

    // Down on the ground: the first frame at rest only asks for the change.
    EXPECT_EQ(settle(kOnGround, Vec2{0, 0}), MonitorState::Sky);
    EXPECT_EQ(settle(kOnGround, Vec2{0, 0}), MonitorState::Ground);
    EXPECT_FLOAT_EQ(monitor()->getMonitorTime(), 0.0f);

    // At rest somewhere the feet find no terrain: on a box.
    EXPECT_EQ(settle(kInTheAir, Vec2{0, -20}), MonitorState::Sky);
    EXPECT_EQ(settle(kInTheAir, Vec2{0, 0}), MonitorState::Sky);
    EXPECT_EQ(settle(kInTheAir, Vec2{0, 0}), MonitorState::Object);
    // Off the box and on terrain at once, and the same back into the air.
    EXPECT_EQ(settle(kOnGround, Vec2{0, 0}), MonitorState::Ground);
    EXPECT_EQ(settle(kInTheAir, Vec2{0, 0}), MonitorState::Ground);
    EXPECT_EQ(settle(kInTheAir, Vec2{0, -0.5f}), MonitorState::Sky);
    settle(kInTheAir, Vec2{0, 0});
    settle(kInTheAir, Vec2{0, 0});
    ASSERT_EQ(monitor()->getState(), MonitorState::Object);
    EXPECT_EQ(settle(kInTheAir, Vec2{0, 0.5f}), MonitorState::Sky);
}

TEST_F(MonitorCompTest, RestAndFeetAreTakenInTheCharactersOwnGravity)
{
    // Pulled to the left, falling down the screen is walking for her.
    StatusComp* status = character->getUnitStatus();
    status->changeGravityDirection(Direction::Left);
    setVelocity(Vec2{0, -100});
    EXPECT_TRUE(monitor()->isVerticalStop());
    setVelocity(Vec2{-100, 0});
    EXPECT_FALSE(monitor()->isVerticalStop());

    // Upside down, her feet stand on the ceiling.
    status->changeGravityDirection(Direction::Up);
    character->setPosition(Vec2{160, 448});
    EXPECT_TRUE(monitor()->isStandOnGround());
    character->setPosition(kOnGround);
    EXPECT_FALSE(monitor()->isStandOnGround());
    status->changeGravityDirection(Direction::Down);
    character->setPosition(kOnGround);
    EXPECT_TRUE(monitor()->isStandOnGround());
    // One foot corner over the ledge is still standing.
    character->setPosition(Vec2{400, 64});
    EXPECT_TRUE(monitor()->isStandOnGround());
    character->setPosition(Vec2{420, 64});
    EXPECT_FALSE(monitor()->isStandOnGround());
}

TEST_F(MonitorCompTest, AChangeOfCharacterStateIsAnsweredAtOnce)
{
    setVelocity(Vec2{0, -200});
    character->translateTo(CharacterState::Idle);
    EXPECT_EQ(monitor()->getState(), MonitorState::Sky);
}

TEST_F(MonitorCompTest, JumpIsRefusedInTheAirAndAllowedOnAnObject)
{
    settle(kInTheAir, Vec2{0, -100});
    ASSERT_EQ(monitor()->getState(), MonitorState::Sky);
    character->jump();
    EXPECT_NE(character->getCurrentState(), static_cast<int>(CharacterState::Jump));
    EXPECT_FLOAT_EQ(character->getRigidbody()->getLinearVelocity().y, -100.0f);

    settle(kInTheAir, Vec2{0, 0});
    settle(kInTheAir, Vec2{0, 0});
    ASSERT_EQ(monitor()->getState(), MonitorState::Object);
    character->jump();
    EXPECT_EQ(character->getCurrentState(), static_cast<int>(CharacterState::Jump));
    EXPECT_FLOAT_EQ(character->getRigidbody()->getLinearVelocity().y, 500.0f);
    // The push-off is seen by the monitor in the same frame.
    EXPECT_EQ(monitor()->getState(), MonitorState::Sky);
}

TEST_F(MonitorCompTest, DetectionReportsTheLedgeAheadWhileWalking)
{
    test::MessageLog<MessageDataEnvironmentChanged> log(character.get(), MessageId::EnvironmentChanged);
    monitor()->setEnableEnvironmentDetect(true);
    EXPECT_TRUE(character->getRigidbody()->getEnableCollideMessage());
    character->translateTo(CharacterState::Move);
    struct Case {
        Vec2 position;
        Direction direction;
        bool reported;
    };
    const Case cases[] = {
        {{352, 64}, Direction::Right, false},
        {{380, 64}, Direction::Right, true}, // the front foot is past the ledge
        {{380, 64}, Direction::Left, false}, // walking away from it
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.position.x);
        log.records.clear();
        character->getMovement()->move(c.direction);
        settle(c.position, Vec2{0, 0});
        ASSERT_EQ(log.records.size(), c.reported ? 1u : 0u);
        if (c.reported) {
            EXPECT_EQ(log.records[0].direction, static_cast<int>(c.direction));
            EXPECT_EQ(log.records[0].source, 0);
        }
    }
    // Standing still over the ledge is no news.
    character->translateTo(CharacterState::Idle);
    log.records.clear();
    character->getMovement()->move(Direction::Right);
    settle(Vec2{380, 64}, Vec2{0, 0});
    EXPECT_TRUE(log.records.empty());
}

TEST_F(MonitorCompTest, DetectionReportsBlocksAheadAndTheMapsEdge)
{
    test::MessageLog<MessageDataEnvironmentChanged> log(character.get(), MessageId::EnvironmentChanged);
    monitor()->setEnableEnvironmentDetect(true);
    GameTerrain* terrain = blackTerrain();
    GameBlock* ahead = terrain->getBlockByCoord(Vec2{10, 1});
    GameBlock* under = terrain->getBlockByCoord(Vec2{2, 0});
    ASSERT_NE(ahead, nullptr);
    ASSERT_NE(under, nullptr);
    character->setPosition(Vec2{352, 64});
    character->getMovement()->move(Direction::Right);

    monitor()->onRigidbodyCollide(under, true);
    monitor()->onRigidbodyCollide(ahead, false);
    EXPECT_TRUE(log.records.empty());
    // Through the character's bus, as the physics delivers it.
    MessageDataRigidbodyCollide contact;
    contact.entityA = character.get();
    contact.entityB = ahead;
    character->postMessage(MessageId::RigidbodyCollide, &contact);
    ASSERT_EQ(log.records.size(), 1u);
    EXPECT_EQ(log.records[0].direction, static_cast<int>(Direction::Right));
    EXPECT_EQ(log.records[0].source, 1);

    // Behind her it is no obstacle.
    character->getMovement()->move(Direction::Left);
    monitor()->onRigidbodyCollide(ahead, true);
    EXPECT_EQ(log.records.size(), 1u);
    // The map's edge turns her back on every report, ending ones too.
    monitor()->onRigidbodyCollide(terrain->getBoundary(), true);
    monitor()->onRigidbodyCollide(terrain->getBoundary(), false);
    EXPECT_EQ(log.records.size(), 3u);

    monitor()->setEnableEnvironmentDetect(false);
    character->postMessage(MessageId::RigidbodyCollide, &contact);
    EXPECT_EQ(log.records.size(), 3u);
}

} // namespace
} // namespace pw
