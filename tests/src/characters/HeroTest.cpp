// The hero's level rules: a replay skips the opening, the first of death, win
// and ending is final, the items she answers herself, and which skills each
// section opens.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "characters/ItemEventData.h"
#include "src/characters/CharacterTestSupport.h"

namespace pw::test {
namespace {

// Puts heroes on a flat black world and ends levels, hands out items and picks chapters, then
// checks state, control, sounds and the death count. Items arrive through the Universe, which
// every hero in the world hears, so several tests place a second hero to see who reacts. The level
// endings are called directly on the hero. The skill rules need no world at all, since they depend
// on the current chapter, level and section held by two singletons.
const std::vector<std::string> kEmpty(6, "............");
// One row of floor with its top at y = 64, the height at which the tests place their heroes.
const std::vector<std::string> kFlat = {
    "............", "............", "............", "............", "............", "############",
};

class HeroTest : public CharacterWorldTest {
protected:
    // An item without settings of its own gets an empty record. The message points at a local, so
    // it has to be handled before postMessage returns.
    static void postItem(int type, int event, Unit* owner, const GameDataPtr& data = GameData::create())
    {
        ItemEventData item{type, event, owner, data};
        Universe::getInstance()->postMessage(MessageId::ItemEvent, &item);
    }
};

TEST_F(HeroTest, AReplaySkipsTheOpeningAndGivesControlAtOnce)
{
    // The opening is skipped on a replay, so the test means nothing if the application still
    // counts this as a fresh entry.
    ASSERT_FALSE(AppController::getInstance()->isFreshEntry());
    buildWorlds(kFlat, kEmpty);
    Hero* hero = makeHero(black, Vec2{160, 64});
    Hero* other = makeHero(black, Vec2{480, 64});
    ASSERT_TRUE(hero && other);
    // Control is taken from both heroes first, so that finding it on afterwards proves the item
    // gave it back.
    hero->setCanControl(false);
    other->setCanControl(false);
    std::vector<int> relays;
    Universe::getInstance()->subscribeMessage(this, MessageId::SequenceEvent, [&relays](GameMessage* message) {
        relays.push_back(message->getData<SequenceEventData>()->id);
    });
    GameDataPtr opening = GameData::create();
    // The record names a full relay from 3 to 4, so the empty list below shows that it was
    // skipped, not that there was nothing to start.
    opening->putInt("beginID", 3);
    opening->putInt("endID", 4);
    opening->putInt("stop", 1);
    postItem(static_cast<int>(HeroItemType::Beginning), 0, hero, opening);
    EXPECT_TRUE(hero->getCanControl());
    EXPECT_EQ(stateOf(hero), state(CharacterState::Idle));
    EXPECT_TRUE(hero->getModel()->isVisible());
    EXPECT_TRUE(relays.empty()); // no relay started
    // Another unit's opening item hands control back to every other hero.
    EXPECT_TRUE(other->getCanControl());
    // The subscription captures a local vector by reference, so it is dropped before the test
    // returns.
    Universe::getInstance()->unsubscribeAllMessages(this);
}

TEST_F(HeroTest, TheFirstOfDeathWinAndEndingIsFinal)
{
    struct Case {
        const char* name;
        std::function<void(Hero*)> first;
        int expectedState;
        // Also the expected number of "die" sounds, since a counted death plays one and a refused
        // death plays none.
        int deaths;
        unsigned winSounds;
    };
    const Case cases[] = {
        {"death", [](Hero* h) { h->dead(); }, state(CharacterState::Dead), 1, 0},
        {"destination", [](Hero* h) { h->suckTo(Vec2{300, 64}); }, state(CharacterState::Win), 0, 1},
        {"story ending", [](Hero* h) { h->ending(); }, state(CharacterState::Ending), 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        buildWorlds(kFlat, kEmpty);
        Hero* hero = makeHero(black, Vec2{160, 64});
        ASSERT_NE(hero, nullptr);
        frames(2);
        // The count lives in a singleton, so each case compares with its own start: the death case
        // must end at one more despite its two dead() calls, the others at the same number.
        const int deathsBefore = UserDataManager::getInstance().getCurrentDeadTimes();
        c.first(hero);
        EXPECT_TRUE(hero->getLevelEnded());
        EXPECT_FALSE(hero->getCanControl());
        EXPECT_FALSE(Universe::getInstance()->isEnable());
        // A danger touched after the destination, a second death, ...
        hero->dead();
        hero->suckTo(Vec2{500, 64});
        hero->ending();
        EXPECT_EQ(stateOf(hero), c.expectedState);
        EXPECT_EQ(UserDataManager::getInstance().getCurrentDeadTimes(), deathsBefore + c.deaths);
        EXPECT_EQ(soundCount("win"), c.winSounds);
        EXPECT_EQ(soundCount("die"), static_cast<unsigned>(c.deaths));
        // An ended level leaves the Universe disabled, so the next case needs a restart. Sounds
        // are checked as totals, and the story ending expects no "win" right after the destination
        // case played one.
        restart();
    }
}

TEST_F(HeroTest, SheAnswersOnlyHerOwnPickedUpItems)
{
    buildWorlds(kFlat, kEmpty);
    Hero* hero = makeHero(black, Vec2{160, 64});
    Hero* other = makeHero(black, Vec2{480, 64});
    // A unit that is no hero, to stand in as the owner of an item.
    Unit* box = black->getUnitLayer()->createTrigger(heroObject(Vec2{300, 64}));
    ASSERT_TRUE(hero && other && box);
    const int ending = static_cast<int>(HeroItemType::Ending);
    postItem(ending, 1, hero); // left, not picked up
    postItem(ending, 0, box);  // taken by something else
    postItem(ending, 0, nullptr);
    EXPECT_EQ(stateOf(hero), state(CharacterState::Idle));
    EXPECT_EQ(stateOf(other), state(CharacterState::Idle));
    EXPECT_FALSE(hero->getLevelEnded());
    // With event 0 and this hero as owner the ending starts for her alone; the other hero hears
    // the same message and stays idle.
    postItem(ending, 0, hero);
    EXPECT_EQ(stateOf(hero), state(CharacterState::Ending));
    EXPECT_EQ(stateOf(other), state(CharacterState::Idle));
}

TEST_F(HeroTest, EachSkillIsLockedInTheFirstSectionOfItsChapter)
{
    struct Case {
        int chapter;
        int level;
        int section;
        bool flip, gravity, clone, blur;
    };
    // The rows pair a locked section with an open one: flip is closed in 1-1-1 and open in 1-1-2,
    // gravity is closed in 2-1-1, clone opens between 3-1-1 and 3-1-2, and blur is closed in 4-1-1
    // but open in 4-3-1. Clone is closed again in chapter 4.
    const Case cases[] = {
        {1, 1, 1, false, true, false, false}, {1, 1, 2, true, true, false, false},
        {1, 2, 1, true, true, false, false},  {2, 1, 1, true, false, false, false},
        {2, 5, 1, true, true, false, false},  {3, 1, 1, true, true, false, false},
        {3, 1, 2, true, true, true, false},   {3, 2, 1, true, true, true, false},
        {4, 1, 1, true, true, false, false},  {4, 3, 1, true, true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.chapter) + "-" + std::to_string(c.level) + "-" + std::to_string(c.section));
        ChapterLevelManager::getInstance().setCurrentChapterLevel(c.chapter, c.level);
        UserDataManager::getInstance().setCurrentSection(c.section);
        // The section is written through one manager and read through the other, so this confirms
        // they agree before the skills are worked out.
        ASSERT_EQ(ChapterLevelManager::getInstance().getCurrentSection(), c.section);
        // The flags are not cleared between rows, so this call must also write false: gravity goes
        // from true in 1-2-1 to false in 2-1-1.
        Hero::initSkillControl();
        EXPECT_EQ(Hero::s_skillFlip, c.flip);
        EXPECT_EQ(Hero::s_skillFlipGravity, c.gravity);
        EXPECT_EQ(Hero::s_skillCloned, c.clone);
        EXPECT_EQ(Hero::s_skillBlurTerrain, c.blur);
    }
}

} // namespace
} // namespace pw::test
