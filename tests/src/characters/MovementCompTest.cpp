// Walking, stopping and jumping by impulses on a character's body, in the frame
// of the character's own gravity.
#include "characters/MovementComp.h"

#include <gtest/gtest.h>

#include <json/value.h>

#include "characters/Character.h"
#include "characters/StatusComp.h"
#include "engine/base/RefPtr.h"
#include "engine/render/Image.h"
#include "physics/RigidbodyComp.h"
#include "tests/src/world/TerrainTestWorld.h"

namespace pw {
namespace {

// Gives a character a known velocity, makes one call on its movement component and compares the
// velocity that results. Walking, stopping and jumping work in axes turned with the character's
// gravity: one component runs along the ground, the other away from it. The tests check that a
// call changes its own component and leaves the other as it was. Updates are called by hand, one
// per frame, so the expected numbers can be worked out exactly.
class MovementCompTest : public test::TerrainTestWorld {
protected:
    void SetUp() override
    {
        TerrainTestWorld::SetUp();
        makeWorlds(12, 8);
        load(black, {"............", "............", "............", "............", "............",
                     "............", "............", "############"});
    }

    void TearDown() override
    {
        // The tests make the character themselves, so there may be none when a test stops early.
        if (character) character->clearAllComps();
        character.reset();
        TerrainTestWorld::TearDown();
    }

    // A 40 x 60 character in the open air of the black world.
    Character* makeCharacter(int bodyType = 2)
    {
        Image image(2, 3, std::vector<std::uint8_t>(24, 200), false);
        scratch.write("art/walker.png", "");
        image.saveToPNG(scratch.path() + "art/walker.png");
        Json::Value record;
        record["width"] = 40;
        record["height"] = 60;
        record["anchor"] = "{0.5,0}";
        record["render"]["textureFile"] = "art/walker.png";
        record["render"]["anchor"] = "{0.5,0}";
        record["rigidbody"]["bodyType"] = bodyType;
        // Jump speed 100 and jump height 500 differ from the defaults of 150 and 450, so a value
        // that was not read from the record shows up.
        record["movement"]["moveSpeed"] = 200;
        record["movement"]["jumpSpeed"] = 100;
        record["movement"]["jumpHeight"] = 500;
        character = Character::create();
        character->initWithContext(black);
        character->loadWithData(GameData::create(record));
        // Well above the floor, whose top is at y = 64, so the ground plays no part in the
        // velocities.
        character->setPosition(Vec2{384, 300});
        return character.get();
    }

    MovementComp* movement() const { return character->getMovement(); }
    StatusComp* status() const { return character->getUnitStatus(); }
    // In world axes; the velocity relative to her gravity comes from the status component.
    Vec2 velocity() const { return character->getRigidbody()->getLinearVelocity(); }
    void setVelocity(const Vec2& v) const { character->getRigidbody()->setLinearVelocity(v); }

    RefPtr<Character> character;
};

void expectNear(const Vec2& actual, const Vec2& expected)
{
    EXPECT_NEAR(actual.x, expected.x, 0.01f) << "x";
    EXPECT_NEAR(actual.y, expected.y, 0.01f) << "y";
}

TEST_F(MovementCompTest, ReadsItsSpeedsFromTheRecordKeepingDefaultsForTheRest)
{
    GameDataPtr record = GameData::create();
    record->putFloat("moveSpeed", 90);
    // Created without a character to belong to, so the test owns it and has to delete it.
    std::unique_ptr<MovementComp> partial(MovementComp::create(record));
    EXPECT_FLOAT_EQ(partial->getMoveSpeed(), 90.0f);
    EXPECT_FLOAT_EQ(partial->getJumpSpeed(), 150.0f);
    EXPECT_FLOAT_EQ(partial->getJumpHeight(), 450.0f);
    EXPECT_EQ(partial->getDirection(), Direction::None);

    makeCharacter();
    EXPECT_FLOAT_EQ(movement()->getMoveSpeed(), 200.0f);
    EXPECT_FLOAT_EQ(movement()->getJumpSpeed(), 100.0f);
    EXPECT_FLOAT_EQ(movement()->getJumpHeight(), 500.0f);
}

TEST_F(MovementCompTest, WalkingClosesThirtyPercentOfTheGapEachFrameAndLeavesTheFall)
{
    makeCharacter();
    setVelocity(Vec2{0, -50});
    movement()->move(Direction::Right);
    ASSERT_TRUE(movement()->isMoving());
    // Each frame adds 0.3 of what is missing to 200: 0 + 60 = 60, then 60 + 0.3 * 140 = 102, then
    // 102 + 0.3 * 98 = 131.4. The fall of -50 stays untouched.
    const float expected[] = {60.0f, 102.0f, 131.4f};
    for (float vx : expected) {
        movement()->onCompUpdate(1.0f / 60.0f);
        expectNear(velocity(), Vec2{vx, -50});
    }
    // In the air the slower jumpSpeed is the target; a diagonal walks as its
    // horizontal part.
    setVelocity(Vec2{0, 0});
    movement()->setAirborne(true);
    movement()->move(Direction::LeftUp);
    movement()->onCompUpdate(1.0f / 60.0f);
    // From rest towards -100 the first frame gives 0.3 * -100 = -30, and the upward half of LeftUp
    // adds nothing to y.
    expectNear(velocity(), Vec2{-30, 0});
}

TEST_F(MovementCompTest, DirectionsAreInTheCharactersOwnGravity)
{
    struct Case {
        Direction gravity;
        Vec2 fall;     // world velocity before the frame
        Vec2 expected; // after one frame walking relative Right
    };
    // Her right turns with gravity: pulled up it is screen left, pulled left it is down, pulled
    // right it is up. The 60 gained is 0.3 * 200 in each row, and the fall of 80 is kept.
    const Case cases[] = {
        {Direction::Up, {0, 80}, {-60, 80}},
        {Direction::Left, {-80, 0}, {-80, -60}},
        {Direction::Right, {80, 0}, {80, 60}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.gravity));
        makeCharacter();
        status()->changeGravityDirection(c.gravity);
        setVelocity(c.fall);
        movement()->move(Direction::Right);
        movement()->onCompUpdate(1.0f / 60.0f);
        expectNear(velocity(), c.expected);
        // A jump is away from her gravity, whatever her walking.
        movement()->jump();
        // Seen in her own axes all three cases agree: the walking speed of 60 stays and the fall
        // is replaced by the jump height.
        expectNear(status()->getRelativeVelocity(), Vec2{60, 500});
        // The next makeCharacter() replaces this character, so its components are cleared first,
        // as TearDown does for the last one.
        character->clearAllComps();
    }
}

TEST_F(MovementCompTest, StopAndJumpEachSetOneComponentOnly)
{
    makeCharacter();
    movement()->move(Direction::Left);
    setVelocity(Vec2{-150, -300});
    movement()->stop();
    EXPECT_FALSE(movement()->isMoving());
    expectNear(velocity(), Vec2{0, -300});
    // Stopped, the frame does nothing.
    setVelocity(Vec2{40, -300});
    // Stopping brakes once, in stop() itself. With no direction set, the update does not slow a
    // sideways speed given afterwards, so 40 remains.
    movement()->onCompUpdate(1.0f / 60.0f);
    expectNear(velocity(), Vec2{40, -300});
    movement()->jump();
    // The jump sets the upward speed and does not add to it: from -300 the result is 500, not 200.
    expectNear(velocity(), Vec2{40, 500});
}

TEST_F(MovementCompTest, ForcedJumpsSideWaysKeepPushingThatWay)
{
    struct Case {
        Vec2 push;
        Vec2 expected;
        Direction direction;
    };
    // A sideways push of 0.5 counts as straight up and one of 3 as sideways, so the limit lies
    // somewhere between them. When sideways, the push's own height is ignored: both 200 and 0 end
    // up as 500.
    const Case cases[] = {
        {{0.5f, 300}, {0.5f, 300}, Direction::None}, // straight up: only the push
        {{3, 200}, {3, 500}, Direction::Right},      // sideways: her own jump height
        {{-5, 0}, {-5, 500}, Direction::Left},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.push.x);
        makeCharacter();
        // A fast fall to the left beforehand shows that the forced jump replaces both components;
        // adding would give -67 instead of 3 in the second case.
        setVelocity(Vec2{-70, -400});
        movement()->forcedJump(c.push);
        expectNear(velocity(), c.expected);
        EXPECT_EQ(movement()->getDirection(), c.direction);
        character->clearAllComps();
    }
}

TEST_F(MovementCompTest, ABodyThatIsNotDynamicIsLeftAlone)
{
    // Type 1 is not dynamic. Walking would raise the 10, jumping would set y to 500 and stopping
    // would zero x, so an unchanged velocity rules out all three.
    makeCharacter(1);
    character->getRigidbody()->setLinearVelocity(Vec2{10, 0});
    movement()->move(Direction::Right);
    movement()->onCompUpdate(1.0f / 60.0f);
    movement()->jump();
    movement()->stop();
    expectNear(velocity(), Vec2{10, 0});
}

} // namespace
} // namespace pw
