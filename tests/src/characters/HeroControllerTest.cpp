// The hero controller: held direction buttons become walking on screen, the
// gates that stop it, the skill items and zones, and the forced tips that let
// only one key through to the game.
#include "characters/HeroController.h"

#include <gtest/gtest.h>

#include <json/value.h>

#include <vector>

#include "characters/Character.h"
#include "characters/Hero.h"
#include "characters/ItemEventData.h"
#include "characters/MovementComp.h"
#include "characters/StatusComp.h"
#include "engine/base/RefPtr.h"
#include "engine/render/Image.h"
#include "framework/MessageId.h"
#include "input/ControlLayer.h"
#include "input/ControllerManager.h"
#include "physics/RigidbodyComp.h"
#include "tests/src/world/TerrainTestWorld.h"
#include "world/UnitLayer.h"
#include "world/Universe.h"

namespace pw {
namespace {

// Runs a real hero with a HeroController in a small black world and drives it as the game would,
// by messages posted on the Universe. The helpers below post direction, tip and item messages. A
// held button has no effect on movement until onCompUpdate turns it into a direction, while tips
// and items act during the post itself. Results are read from the movement component, the forced
// key and the static skill flags on Hero. Those flags and the Universe are shared by the whole
// process, so SetUp clears them and TearDown puts the flags back and resets the Universe.
class HeroControllerTest : public test::TerrainTestWorld {
protected:
    void SetUp() override
    {
        Universe::getInstance()->resetForTesting();
        TerrainTestWorld::SetUp();
        // The order here is the index order TearDown uses to restore: 0 flip, 1 flip gravity, 2
        // cloned, 3 blur terrain. Add a new flag in both places.
        _savedSkills = {Hero::s_skillFlip, Hero::s_skillFlipGravity, Hero::s_skillCloned, Hero::s_skillBlurTerrain};
        // All four start locked, so a flag found true later was opened by the test's own messages.
        Hero::s_skillFlip = Hero::s_skillFlipGravity = Hero::s_skillCloned = Hero::s_skillBlurTerrain = false;

        makeWorlds(10, 6);
        load(black, {"..........", "..........", "..........", "..........", "..........", "##########"});
        black->addComp(UnitLayer::create());
        manager = ControllerManager::create();
        // Gives up one reference straight after creation; the RefPtr member is what keeps the
        // manager alive for the test.
        manager->release();

        // Two by three pixels at four bytes each make the 24 bytes. The record below names the
        // saved file as its texture, so it is written first.
        Image image(2, 3, std::vector<std::uint8_t>(24, 200), false);
        scratch.write("art/hero.png", "");
        image.saveToPNG(scratch.path() + "art/hero.png");
        Json::Value record;
        record["characterType"] = "hero";
        record["height"] = 60;
        record["anchor"] = "{0.5,0}";
        record["render"]["textureFile"] = "art/hero.png";
        record["render"]["anchor"] = "{0.5,0}";
        // Body type 2 is dynamic, the kind that walking and jumping act on; MovementCompTest shows
        // that a body of type 1 keeps its velocity.
        record["rigidbody"]["bodyType"] = 2;
        hero = Character::create();
        hero->initWithContext(black);
        hero->loadWithData(GameData::create(record));
        // The floor is one row of 64 units, so y = 64 puts her feet, where the anchor lies, on top
        // of it. Jumping in the tests needs that ground.
        hero->setPosition(Vec2{320, 64});
        controller = HeroController::create(manager.get());
        hero->addComp(controller);
        // Being in the unit layer is what makes her the steered hero: once she is removed,
        // isCurrent() is false and the controller stops moving her.
        black->getUnitLayer()->addHero(hero.get());
    }

    void TearDown() override
    {
        // Taken apart in reverse: she leaves the layer and drops her components while the world,
        // the Universe and the manager the controller was given still exist.
        black->getUnitLayer()->removeHero(hero.get());
        hero->clearAllComps();
        hero.reset();
        Universe::getInstance()->resetForTesting();
        TerrainTestWorld::TearDown();
        Hero::s_skillFlip = _savedSkills[0];
        Hero::s_skillFlipGravity = _savedSkills[1];
        Hero::s_skillCloned = _savedSkills[2];
        Hero::s_skillBlurTerrain = _savedSkills[3];
    }

    static void press(Direction direction, bool pressed)
    {
        // The first field is 0 for a press and 1 for a release. The data lives on the stack, so it
        // is valid just for the length of the postMessage call; the same goes for the two helpers
        // below.
        DirectionInputData data{pressed ? 0 : 1, direction};
        Universe::getInstance()->postMessage(MessageId::DirectionInput, &data);
    }

    static void tips(int type, int state)
    {
        // As the tests use it, state 3 forces the tip's key, 0 leaves the forcing as it is, and 1
        // and 2 both end it.
        TipsStateChangedData data{type, state};
        Universe::getInstance()->postMessage(MessageId::TipsStateChanged, &data);
    }

    void item(int type, int event, Unit* owner)
    {
        // Event 0 is picking up or entering, 1 is leaving. The owner decides whether the hero
        // reacts at all.
        ItemEventData data{type, event, owner, nullptr};
        Universe::getInstance()->postMessage(MessageId::ItemEvent, &data);
    }

    // This direction is relative to her own gravity, not to the screen, so upside down it reads as
    // the opposite of the button.
    Direction walking() const { return hero->getMovement()->getDirection(); }

    RefPtr<ControllerManager> manager;
    RefPtr<Character> hero;
    // A plain pointer to the component added to the hero; it must not be used after
    // clearAllComps().
    HeroController* controller = nullptr;

private:
    std::vector<bool> _savedSkills;
};

TEST_F(HeroControllerTest, HeldButtonsWalkTheHeroOnScreenWhateverHerGravity)
{
    struct Case {
        Direction gravity;
        bool left;
        bool right;
        Direction expected;
    };
    const Case cases[] = {
        {Direction::Down, true, false, Direction::Left},
        {Direction::Down, false, true, Direction::Right},
        {Direction::Down, true, true, Direction::None}, // both cancel out
        {Direction::Down, false, false, Direction::None},
        // Upside down the screen's right is her own left.
        {Direction::Up, false, true, Direction::Left},
        {Direction::Up, true, false, Direction::Right},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "gravity " << static_cast<int>(c.gravity) << " left " << c.left
                                        << " right " << c.right);
        hero->getUnitStatus()->changeGravityDirection(c.gravity);
        // Down is a direction no case expects, so even a None result has to come from the update
        // that follows.
        hero->getMovement()->move(Direction::Down);
        press(Direction::Left, c.left);
        press(Direction::Right, c.right);
        controller->onCompUpdate(1.0f / 60.0f);
        EXPECT_EQ(walking(), c.expected);
        // Checks the double reversal in world terms: the right button became her own Left, and
        // under upward gravity her Left is positive x, so she still moves right on screen.
        if (c.gravity == Direction::Up && c.right) {
            hero->getMovement()->onCompUpdate(1.0f / 60.0f);
            EXPECT_GT(hero->getRigidbody()->getLinearVelocity().x, 0.0f);
        }
        press(Direction::Left, false);
        press(Direction::Right, false);
    }
}

TEST_F(HeroControllerTest, WithoutControlTheHeroKeepsHerMovementAndTheButtonsStayHeld)
{
    // Right is set by hand and Left is held, so each later check can tell whether the controller
    // has overwritten her movement.
    hero->getMovement()->move(Direction::Right);
    press(Direction::Left, true);
    hero->setCanControl(false);
    controller->onCompUpdate(1.0f / 60.0f);
    EXPECT_EQ(walking(), Direction::Right);
    EXPECT_FALSE(controller->isDirectionControl(Direction::Left));
    hero->setCanControl(true);

    // Another hero of the layer is the one being steered.
    black->getUnitLayer()->removeHero(hero.get());
    EXPECT_FALSE(controller->isCurrent());
    controller->onCompUpdate(1.0f / 60.0f);
    controller->jump();
    EXPECT_EQ(walking(), Direction::Right);
    EXPECT_NE(hero->getCurrentState(), static_cast<int>(CharacterState::Jump));

    // Held across all that, the button walks her as soon as she is hers again.
    black->getUnitLayer()->addHero(hero.get());
    controller->onCompUpdate(1.0f / 60.0f);
    EXPECT_EQ(walking(), Direction::Left);
    // The same call that did nothing while she was out of the layer now starts a jump, since she
    // is current again and stands on the floor.
    controller->jump();
    EXPECT_EQ(hero->getCurrentState(), static_cast<int>(CharacterState::Jump));
}

TEST_F(HeroControllerTest, AForcedTipLetsOnlyItsKeyThrough)
{
    std::vector<int> reached;
    // Where the control layer listens.
    manager->subscribeMessage(&reached, MessageId::ControlEvent,
                              [&reached](GameMessage* message) {
                                  reached.push_back(message->getData<ControllerEventData>()->getKey());
                              },
                              ControlLayer::kPriority);
    press(Direction::Right, true);
    // Tip type 2 forces B and opens flip in one message.
    tips(2, 3);
    EXPECT_EQ(controller->getForcedKey(), ControllerKey::B);
    EXPECT_TRUE(Hero::s_skillFlip);
    // Forcing a tip stops her and forgets the held button.
    EXPECT_FALSE(controller->isPressed(Direction::Right));
    EXPECT_EQ(walking(), Direction::None);

    // A and Right are swallowed and B passes, so the listener ends up with B alone.
    manager->emitControlEvent(ControllerEventType::Pressed, ControllerKey::A);
    manager->emitControlEvent(ControllerEventType::Pressed, ControllerKey::Right);
    manager->emitControlEvent(ControllerEventType::Pressed, ControllerKey::B);
    EXPECT_EQ(reached, (std::vector<int>{ControllerKey::B}));

    tips(2, 0); // shown again: still forced
    manager->emitControlEvent(ControllerEventType::Pressed, ControllerKey::A);
    EXPECT_EQ(reached.size(), 1u);
    tips(2, 1);
    EXPECT_EQ(controller->getForcedKey(), ControllerKey::None);
    manager->emitControlEvent(ControllerEventType::Pressed, ControllerKey::A);
    EXPECT_EQ(reached, (std::vector<int>{ControllerKey::B, ControllerKey::A}));
    // The listener captures a local vector by reference and the manager outlives this function, so
    // it has to be removed before the vector goes.
    manager->unsubscribeAllMessages(&reached);
}

TEST_F(HeroControllerTest, EachTipTypeForcesItsKeyAndOpensItsSkill)
{
    struct Case {
        int type;
        int key;
        bool* skill;
    };
    // The order of the rows matters, because one controller runs through them all: type 4 forces
    // X, types 1, 5 and 6 must leave that X in place, and type 9 clears it to None.
    const Case cases[] = {
        {3, ControllerKey::Y, &Hero::s_skillCloned},
        {4, ControllerKey::X, &Hero::s_skillBlurTerrain},
        // Jump, left and right tips keep whatever key was forced.
        {1, ControllerKey::X, nullptr},
        {5, ControllerKey::X, nullptr},
        {6, ControllerKey::X, nullptr},
        {9, ControllerKey::None, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        tips(c.type, 3);
        EXPECT_EQ(controller->getForcedKey(), c.key);
        if (c.skill) {
            EXPECT_TRUE(*c.skill);
        }
    }
    tips(4, 3);
    // State 2 ends the forcing just as state 1 does in the test above.
    tips(4, 2);
    EXPECT_EQ(controller->getForcedKey(), ControllerKey::None);
}

TEST_F(HeroControllerTest, SkillItemsOpenSkillsAndTheBlurZoneOnlyWhileInside)
{
    RefPtr<Unit> other(Unit::create(EntityType::Character));
    // The item message reaches the controller, but its owner is another unit, so flip stays
    // locked.
    item(1, 0, other.get());
    EXPECT_FALSE(Hero::s_skillFlip);

    item(1, 0, hero.get());
    item(2, 0, hero.get());
    item(3, 0, hero.get());
    EXPECT_TRUE(Hero::s_skillFlip);
    EXPECT_TRUE(Hero::s_skillFlipGravity);
    EXPECT_TRUE(Hero::s_skillCloned);
    // Leaving any other item changes nothing.
    item(1, 1, hero.get());
    EXPECT_TRUE(Hero::s_skillFlip);

    // Each step flips the flag from where the previous one left it: event 0 opens blur, 1 closes
    // it. The closing step before the last makes sure that event 2 opens it by itself.
    const struct {
        int event;
        bool blur;
    } zone[] = {{0, true}, {1, false}, {0, true}, {1, false}, {2, true}};
    for (const auto& step : zone) {
        item(4, step.event, hero.get());
        EXPECT_EQ(Hero::s_skillBlurTerrain, step.blur) << "event " << step.event;
    }
}

} // namespace
} // namespace pw
