// Characters in a small world with real physics: when a jump is refused,
// walking off a ledge, what plays when the hero stops, the forced jump's hold
// on control, the names animations are asked by, and what the factory makes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "characters/MonitorComp.h"
#include "physics/RigidbodyComp.h"
#include "src/characters/CharacterTestSupport.h"

namespace pw::test {
namespace {

// Puts characters into worlds drawn as rows of text and checks their states, positions, sounds and
// animation names as physics runs. Rows go from the top, "#" is solid and a block is 64 points, so
// the ground row of kFlat has its top at y 64, where the heroes are set down. Time passes only
// through frames and framesUntil, which step both worlds and then the scene. Tests with a table of
// cases that need their own worlds call restart after each row, which leaves the old hero pointer
// unusable.
const std::vector<std::string> kEmpty(6, "............");
const std::vector<std::string> kFlat = {
    "............", "............", "............", "............", "............", "############",
};

class CharacterTest : public CharacterWorldTest {};

TEST_F(CharacterTest, JumpIsRefusedInJumpAndInTheAirWithoutCountingIt)
{
    struct Case {
        const char* name;
        bool forcedFirst; // airborne through a forced jump, not in Jump
        int expectedState;
    };
    const Case cases[] = {
        {"already in Jump", false, state(CharacterState::Jump)},
        {"in the air", true, state(CharacterState::ForcedJump)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        buildWorlds(kFlat, kEmpty);
        Hero* hero = makeHero(black, Vec2{384, 64});
        ASSERT_NE(hero, nullptr);
        // A few frames let the body settle, so that the ground check below holds before any
        // push-off.
        frames(5);
        ASSERT_TRUE(hero->isOnGround());
        const int before = UserDataManager::getInstance().getCurrentJumpTimes();
        if (c.forcedFirst) {
            // A forced jump gets her off the ground without entering Jump, so the second case
            // tests the airborne refusal by itself.
            hero->forcedJump(Vec2{0, 600});
        } else {
            hero->jump();
            EXPECT_EQ(UserDataManager::getInstance().getCurrentJumpTimes(), before + 1);
        }
        frames(3);
        ASSERT_TRUE(hero->isOnSky());
        // Count and speed are read in flight, after the first push-off. No frame runs between this
        // and the refused jump, so gravity cannot change the speed and it can be compared exactly.
        const int counted = UserDataManager::getInstance().getCurrentJumpTimes();
        const float speed = hero->getRigidbody()->getLinearVelocity().y;
        hero->jump();
        EXPECT_EQ(stateOf(hero), c.expectedState);
        EXPECT_EQ(UserDataManager::getInstance().getCurrentJumpTimes(), counted);
        // No second push-off either.
        EXPECT_FLOAT_EQ(hero->getRigidbody()->getLinearVelocity().y, speed);
        restart();
    }
}

TEST_F(CharacterTest, WalkingOffALedgeFallsInJumpWithoutTheJumpSound)
{
    // The upper row is five blocks long, so the ledge ends at x 320 and its top is at y 128; the
    // ground below is at y 64.
    buildWorlds({"............", "............", "............", "............", "#####.......", "############"},
                kEmpty);
    Hero* hero = makeHero(black, Vec2{160, 128});
    ASSERT_NE(hero, nullptr);
    frames(5);
    const int jumps = UserDataManager::getInstance().getCurrentJumpTimes();
    press(Direction::Right, true);
    ASSERT_TRUE(framesUntil([&] { return stateOf(hero) == state(CharacterState::Jump); }, 120));
    EXPECT_GT(hero->getPosition().x, 300.0f); // at the ledge's end, not a push-off on it
    EXPECT_EQ(soundCount("jump_ground") + soundCount("jump_object"), 0u);
    EXPECT_EQ(UserDataManager::getInstance().getCurrentJumpTimes(), jumps);
    // Landing on the ground below still sounds, and she walks on.
    ASSERT_TRUE(framesUntil([&] { return stateOf(hero) != state(CharacterState::Jump); }, 120));
    EXPECT_EQ(stateOf(hero), state(CharacterState::Move));
    EXPECT_NEAR(hero->getPosition().y, 64.0f, 2.0f);
    // Exactly one landing sound in the whole run: settling on the ledge at the start must not have
    // counted as a fall.
    EXPECT_EQ(soundCount("fall_ground"), 1u);
    press(Direction::Right, false);
}

TEST_F(CharacterTest, TheMapsEdgeIsAWallWhereTheTerrainLeavesItOpen)
{
    // Open ground up to the right edge of a 768-point map.
    buildWorlds({"............", "............", "............", "............", "............", "############"},
                kEmpty);
    Hero* hero = makeHero(black, Vec2{600, 64});
    ASSERT_NE(hero, nullptr);
    press(Direction::Right, true);
    // At a move speed of 220, two seconds would carry her 440 points, from 600 to 1040, well past
    // the edge at 768.
    frames(120);
    press(Direction::Right, false);
    EXPECT_LE(hero->getPosition().x, 768.0f);
    EXPECT_GT(hero->getPosition().x, 700.0f);
    EXPECT_NEAR(hero->getPosition().y, 64.0f, 2.0f); // still on the ground, not fallen out
}

TEST_F(CharacterTest, StoppingAtAWallLooksUpOnceThenIdles)
{
    struct Case {
        const char* name;
        std::vector<std::string> rows;
        std::vector<std::string> expected; // started, in order
    };
    const Case cases[] = {
        {"wall ahead",
         {"............", "............", "........#...", "........#...", "........#...", "############"},
         {"look_upon", "idle"}},
        {"open ground", kFlat, {"idle"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        buildWorlds(c.rows, kEmpty);
        Hero* hero = makeHero(black, Vec2{160, 64});
        ASSERT_NE(hero, nullptr);
        // look_down is available too, so its absence from the expected lists shows that it was not
        // chosen.
        giveAnimations(hero, {"idle", "move", "look_upon", "look_down"});
        press(Direction::Right, true);
        // The wall starts at x 512 and half of the 32-point body is 16, hence 496. The 336 points
        // from 160 take about 92 frames at speed 220, so 100 frames are enough to arrive.
        frames(100); // at the wall (x 496) or well on the way
        ASSERT_EQ(stateOf(hero), state(CharacterState::Move));
        std::vector<std::string> played;
        // Subscribed only after the walk, so the list holds just what stopping starts.
        hero->subscribeMessage(this, MessageId::AnimationStateChanged, [&played](GameMessage* message) {
            const auto* record = message->getData<AnimationStateData>();
            if (record->state == RenderComp::Started) played.push_back(record->name);
        });
        press(Direction::Right, false);
        // One second is ample: look_upon lasts two frames of 0.05 s, so idle has taken over long
        // before the end.
        frames(60);
        // The callback writes to a list local to this pass of the loop, so it must be gone before
        // the list is.
        hero->unsubscribeAllMessages(this);
        EXPECT_EQ(stateOf(hero), state(CharacterState::Idle));
        EXPECT_EQ(played, c.expected);
        auto* sprite = dynamic_cast<SpriteRenderComp*>(hero->getRenderer());
        EXPECT_EQ(sprite->getRunningAnimationName(), "idle"); // for ever
        restart();
    }
}

TEST_F(CharacterTest, ASidewaysForcedJumpTakesControlUntilLanding)
{
    struct Case {
        float x;
        Direction facingBefore;
        bool controlInTheAir;
        Direction facingAfter;
    };
    // A sideways part of 3 either way takes control and turns her towards the jump. Parts of 0.5
    // and -1 leave her both control and facing, so a size of 1 is still not sideways enough.
    const Case cases[] = {
        {3.0f, Direction::Left, false, Direction::Right},
        {-3.0f, Direction::Right, false, Direction::Left},
        {0.5f, Direction::Left, true, Direction::Left},
        {-1.0f, Direction::Right, true, Direction::Right},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("x " + std::to_string(c.x));
        buildWorlds(kFlat, kEmpty);
        Hero* hero = makeHero(black, Vec2{384, 64});
        ASSERT_NE(hero, nullptr);
        frames(5);
        // She first faces away from the jump, so that a turn, or its absence, can be seen
        // afterwards.
        hero->setFacing(c.facingBefore);
        hero->forcedJump(Vec2{c.x, 600});
        EXPECT_EQ(stateOf(hero), state(CharacterState::ForcedJump));
        frames(10);
        ASSERT_TRUE(hero->isOnSky());
        EXPECT_EQ(hero->getCanControl(), c.controlInTheAir);
        // Landing is recognised by the return to Idle, within at most four seconds; control must
        // be back by then.
        ASSERT_TRUE(framesUntil([&] { return stateOf(hero) == state(CharacterState::Idle); }, 240));
        EXPECT_TRUE(hero->getCanControl());
        EXPECT_EQ(hero->getFacing(), c.facingAfter);
        restart();
    }
}

TEST_F(CharacterTest, AnimationNamesTakeTheSkinAndTheChapterThreeSet)
{
    // Skin 1 is the "_red" entry of the test catalogue's skin names, and it is chosen before the
    // heroes are made.
    UserDataManager::getInstance().buySkin(1);
    UserDataManager::getInstance().setSkinIndex(1);
    buildWorlds(kFlat, kEmpty);
    Hero* hero = makeHero(black, Vec2{160, 64});
    Hero* clone = makeHero(black, Vec2{320, 64}); // a second hero: no skin, not the world's
    ASSERT_TRUE(hero && clone);
    ASSERT_TRUE(hero->getUseSkin());
    ASSERT_FALSE(clone->getUseSkin());
    struct Case {
        int chapter;
        const char* name;
        const char* hero;
        const char* clone;
    };
    // The skin suffix comes first, then "_1" for chapter 3. Only move and idle get the "_1" here;
    // die and win take the skin alone, and in chapter 2 move does too. The clone gets neither
    // suffix, even in chapter 3.
    const Case cases[] = {
        {3, "move", "move_red_1", "move"},  {3, "die", "die_red", "die"},
        {3, "win", "win_red", "win"},       {2, "move", "move_red", "move"},
        {3, "idle", "idle_red_1", "idle"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.chapter) + " " + c.name);
        // The name is worked out on each call, so changing the chapter is enough and the same two
        // heroes serve every row.
        ChapterLevelManager::getInstance().setCurrentChapterLevel(c.chapter, 2);
        EXPECT_EQ(hero->getAnimationName(c.name), c.hero);
        EXPECT_EQ(clone->getAnimationName(c.name), c.clone);
    }
    // The renderer is asked for the full name.
    ChapterLevelManager::getInstance().setCurrentChapterLevel(3, 2);
    // The cache holds only the full name, so a request for plain "move" can succeed only if the
    // suffixes were added.
    giveAnimations(hero, {"move_red_1"});
    EXPECT_TRUE(hero->runAnimationByName("move"));
    EXPECT_EQ(dynamic_cast<SpriteRenderComp*>(hero->getRenderer())->getRunningAnimationName(), "move_red_1");
    EXPECT_FALSE(hero->runAnimationByName("push")); // unknown: nothing runs instead
}

TEST_F(CharacterTest, TheFactoryMakesMonstersWithABrainAndLeavesTriggersPlain)
{
    EXPECT_EQ(UnitLayer::getUnitFactory(), &CharacterFactory::getInstance());
    buildWorlds(kFlat, kEmpty);
    VariantMap object = heroObject(Vec2{200, 64});
    object["name"] = VariantValue("crawler");
    auto* monster = dynamic_cast<Character*>(black->getUnitLayer()->createCharacter(object));
    ASSERT_NE(monster, nullptr);
    // The crawler's catalogue entry is a copy of the hero's with another ID and type, so the type
    // is what makes it a monster and not a Hero.
    EXPECT_EQ(dynamic_cast<Hero*>(monster), nullptr);
    EXPECT_EQ(monster->getCharacterType(), CharacterType::Monster);
    EXPECT_NE(monster->getBrain(), nullptr);
    EXPECT_FALSE(monster->getUseSkin());
    EXPECT_EQ(monster->getParent(), black->getFrontLayer());
    // A body of the picture's size times the size factor: 32 x 92.
    EXPECT_FLOAT_EQ(monster->getCollideSize().width, 32.0f);
    EXPECT_FLOAT_EQ(monster->getCollideSize().height, 92.0f);
    frames(30); // thinking and walking do not break anything

    // The same map object, only renamed, now goes through createTrigger and must come back as a
    // plain unit.
    object["name"] = VariantValue("switch");
    Unit* trigger = black->getUnitLayer()->createTrigger(object);
    ASSERT_NE(trigger, nullptr);
    EXPECT_EQ(dynamic_cast<Character*>(trigger), nullptr);
    EXPECT_EQ(trigger->getEntityType(), EntityType::Trigger);
}

} // namespace
} // namespace pw::test
