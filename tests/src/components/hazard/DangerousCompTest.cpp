// Dangers: the hero dies once a contact with spikes or a dangerous monster
// begins; other characters and boxes are left alone.
#include "components/hazard/DangerousComp.h"

#include <gtest/gtest.h>

#include "physics/MessageDataRigidbodyCollide.h"
#include "src/components/hazard/HazardTestSupport.h"

namespace pw::test {
namespace {

// Contacts come about in two ways here: by letting characters fall onto real bodies, and by
// posting the collision message directly, which gives control over its state.
class DangerousCompTest : public HazardTest {
protected:
    // The message goes to the danger, which is entity A of the record. Both entities must exist,
    // as their IDs are read, and the record lives only for this call, so the effect is checked
    // right after it.
    static void touch(Unit* danger, GameEntity* other, MessageDataRigidbodyCollide::State state)
    {
        MessageDataRigidbodyCollide record;
        record.entityA = danger;
        record.entityIDA = danger->getEntityID();
        record.entityB = other;
        record.entityIDB = other->getEntityID();
        record.state = state;
        danger->postMessage(MessageId::RigidbodyCollide, &record);
    }

    // The object starts as a hero's and is then overwritten with the monster's own name, entity ID
    // and type. The result is null if no character could be made, so callers assert it.
    Character* makeMonster(World* world, const Vec2& feet, bool dangerous)
    {
        VariantMap object = heroObject(feet);
        object["name"] = VariantValue("crawler");
        object["entityID"] = VariantValue("character_crawler");
        object["characterType"] = VariantValue("monster");
        object["isDangerous"] = VariantValue(dangerous);
        auto* monster = dynamic_cast<Character*>(world->getUnitLayer()->createCharacter(object));
        if (monster) monster->setPosition(feet);
        return monster;
    }
};

TEST_F(DangerousCompTest, FallingOntoSpikesKillsTheHeroButNotAMonster)
{
    buildWorlds(kFlat, kEmpty);
    Hero* hero = makeHero(black, Vec2{160, 200});
    Character* monster = makeMonster(black, Vec2{544, 200}, false);
    ASSERT_TRUE(hero && monster);
    // The spikes fill y from 64 to 128 right below the two characters, who start at 200 and
    // therefore land on them.
    for (const float x : {160.0f, 544.0f}) {
        Unit* spikes = makeTriggerUnit(black, Vec2{x, 96});
        ASSERT_NE(spikes, nullptr);
        spikes->addComp(DangerousComp::create());
    }
    // The count is compared as a difference, so deaths recorded earlier do not matter.
    const int deathsBefore = UserDataManager::getInstance().getCurrentDeadTimes();
    EXPECT_TRUE(framesUntil([&] { return stateOf(hero) == state(CharacterState::Dead); }, 120));
    frames(30); // she lies on them: the lasting contact kills nobody again
    EXPECT_EQ(UserDataManager::getInstance().getCurrentDeadTimes(), deathsBefore + 1);
    EXPECT_NE(stateOf(monster), state(CharacterState::Dead));
}

TEST_F(DangerousCompTest, AMonsterIsDangerousUnlessItsRecordSaysNot)
{
    struct Case {
        bool dangerous;
        int heroState;
    };
    // The hero's expected state after the contact begins: dead by a dangerous monster, unchanged
    // by a harmless one.
    const Case cases[] = {{true, state(CharacterState::Dead)}, {false, state(CharacterState::Idle)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dangerous ? "dangerous" : "harmless");
        buildWorlds(kFlat, kEmpty);
        Hero* hero = makeHero(black, Vec2{160, 64});
        Character* monster = makeMonster(black, Vec2{480, 64}, c.dangerous);
        // The bystander is made harmless, so whatever happens to the hero comes from the first
        // monster.
        Character* other = makeMonster(black, Vec2{600, 64}, false);
        ASSERT_TRUE(hero && monster && other);
        EXPECT_EQ(monster->getComp<DangerousComp>() != nullptr, c.dangerous);
        // The contacts that must do nothing come first, while the hero is still idle; after a
        // death they could no longer show anything.
        touch(monster, other, MessageDataRigidbodyCollide::State::Begin);
        touch(monster, hero, MessageDataRigidbodyCollide::State::End);
        EXPECT_EQ(stateOf(hero), state(CharacterState::Idle));
        touch(monster, hero, MessageDataRigidbodyCollide::State::Begin);
        EXPECT_EQ(stateOf(hero), c.heroState);
        EXPECT_NE(stateOf(other), state(CharacterState::Dead));
        restart();
    }
}

} // namespace
} // namespace pw::test
