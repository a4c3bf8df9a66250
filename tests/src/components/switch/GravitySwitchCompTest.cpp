// The gravity token: the target gravity by its rotation, the skill switch,
// heroes only, and a change counted and flashed only when gravity changed;
// hidden in the level that teaches the gravity flip until its item is taken.
#include "components/switch/GravitySwitchComp.h"

#include <gtest/gtest.h>

#include "characters/Hero.h"
#include "characters/ItemEventData.h"
#include "characters/StatusComp.h"
#include "components/switch/LightEffectData.h"
#include "persistence/UserDataManager.h"
#include "src/components/switch/SwitchTestSupport.h"

namespace pw::test {
namespace {

// Fixture for gravity tokens. Tests build tokens and characters with the two makers, post visits
// through arrive, and then read the character's gravity, the stored flip count and the shared
// flash counter.
class GravitySwitchCompTest : public SwitchFixture {
protected:
    void SetUp() override
    {
        SwitchFixture::SetUp();
        // The skill flag is static and outlives the test, so its old value is kept here and put
        // back in TearDown.
        _skill = Hero::s_skillFlipGravity;
        Hero::s_skillFlipGravity = true;
    }

    void TearDown() override
    {
        Hero::s_skillFlipGravity = _skill;
        SwitchFixture::TearDown();
    }

    // A token at that rotation, counting the flashes posted on it.
    Unit* makeToken(float rotation)
    {
        Unit* token = makeUnit(EntityType::Trigger, GameData::create());
        token->setModel(Node::create());
        token->addChild(token->getModel());
        token->setRotation(rotation);
        token->subscribeMessage(this, MessageId::LightEffect, [this](GameMessage* message) {
            const auto* light = message->getData<LightEffectData>();
            // Other light effects on the token are ignored. Tokens made in one test share this
            // counter, so it gives a total, not a count per token.
            if (light && light->target == 0 && light->effect == 1) ++flashes;
        });
        token->addComp(GravitySwitchComp::create());
        return token;
    }

    // The status is added as a component and also set as the unit's status, because gravityOf
    // reads it through getStatus.
    Unit* makeStatusHero(bool hero)
    {
        Unit* unit = hero ? makeHero() : makeUnit(EntityType::Character);
        auto* status = StatusComp::create();
        unit->addComp(status);
        unit->setStatus(status);
        return unit;
    }

    // The cast is unchecked, so pass only units from makeStatusHero.
    static Direction gravityOf(Unit* unit) { return static_cast<StatusComp*>(unit->getStatus())->getGravityDirection(); }
    // The count lives in a singleton, so tests compare it with a value read beforehand, not with
    // zero.
    static int flipTimes() { return UserDataManager::getInstance().getCurrentFlipGravityTimes(); }

    int flashes = 0;

private:
    bool _skill = false;
};

TEST_F(GravitySwitchCompTest, TargetGravityByRotation)
{
    // The cases sit on the edges: 9.9 still gives Up while 10 gives None, and 170 is still None.
    const struct {
        float rotation;
        Direction target;
    } cases[] = {{0.0f, Direction::Up}, {9.9f, Direction::Up}, {10.0f, Direction::None},
                 {170.0f, Direction::None}, {180.0f, Direction::Down}};
    for (const auto& c : cases) {
        EXPECT_EQ(GravitySwitchComp::getTargetGravity(c.rotation), c.target) << c.rotation;
    }
}

TEST_F(GravitySwitchCompTest, HeroTurnsOnceAndOnlyAChangeCounts)
{
    Unit* up = makeToken(0.0f);
    Unit* down = makeToken(180.0f);
    Unit* hero = makeStatusHero(true);
    const int before = flipTimes();

    arrive(up, hero);
    EXPECT_EQ(gravityOf(hero), Direction::Up);
    EXPECT_EQ(flipTimes(), before + 1);
    EXPECT_EQ(flashes, 1);

    // Already up: nothing changes, nothing counts.
    leave(up, hero);
    // The hero has left, so this is a new visit and not a repeated report; the unchanged gravity
    // is what keeps both counts still.
    arrive(up, hero);
    EXPECT_EQ(flipTimes(), before + 1);
    EXPECT_EQ(flashes, 1);

    arrive(down, hero);
    EXPECT_EQ(gravityOf(hero), Direction::Down);
    EXPECT_EQ(flipTimes(), before + 2);
    EXPECT_EQ(flashes, 2);
}

TEST_F(GravitySwitchCompTest, WithoutTheSkillOrForANonHeroNothingHappens)
{
    Unit* token = makeToken(0.0f);
    Unit* monster = makeStatusHero(false);
    // The skill is still on here, so what stops the turn is that this character is not a hero.
    arrive(token, monster);
    EXPECT_EQ(gravityOf(monster), Direction::Down);

    // The token already exists when the flag is cleared, so the flag has to be read on arrival,
    // not just when the component is created.
    Hero::s_skillFlipGravity = false;
    Unit* hero = makeStatusHero(true);
    arrive(token, hero);
    EXPECT_EQ(gravityOf(hero), Direction::Down);
    EXPECT_EQ(flashes, 0);
}

TEST_F(GravitySwitchCompTest, HiddenInTheTeachingLevelUntilTheItemIsTaken)
{
    // The level must be set before the token is made, as its opacity is checked straight after
    // creation.
    ChapterLevelManager::getInstance().setCurrentChapterLevel(2, 1);
    Unit* token = makeToken(0.0f);
    auto* comp = token->getComp<GravitySwitchComp>();
    EXPECT_EQ(token->getModel()->getOpacity(), 0);
    ASSERT_TRUE(comp->getWaitingForItem());

    // The two events differ only in their first field: 3 leaves the token waiting, 2 ends the
    // wait. Both go to the universe, not to the token.
    ItemEventData other{3, 0, nullptr, nullptr};
    Universe::getInstance()->postMessage(MessageId::ItemEvent, &other);
    EXPECT_TRUE(comp->getWaitingForItem());
    ItemEventData gravity{2, 0, nullptr, nullptr};
    Universe::getInstance()->postMessage(MessageId::ItemEvent, &gravity);
    EXPECT_FALSE(comp->getWaitingForItem());

    ChapterLevelManager::getInstance().setCurrentChapterLevel(1, 1);
    EXPECT_EQ(makeToken(0.0f)->getModel()->getOpacity(), 255);
}

} // namespace
} // namespace pw::test
