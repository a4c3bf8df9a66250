// A monster built from a small record outside any world, with its brain set,
// for tests that drive the brain by hand and post the monitor's reports.
#pragma once

#include <gtest/gtest.h>

#include <json/value.h>

#include <string>

#include "ai/GoalMove.h"
#include "ai/GoalThink.h"
#include "ai/MonsterBrain.h"
#include "characters/Character.h"
#include "characters/MonitorComp.h"
#include "characters/MovementComp.h"
#include "data/GameData.h"
#include "engine/base/RefPtr.h"
#include "engine/base/ReleasePool.h"
#include "framework/MessageId.h"

namespace pw::test {

inline constexpr float kMonsterFrame = 1.0f / 60.0f;

// `picture` names the sprite; without one the monster has no body size.
inline Json::Value monsterRecord(const std::string& picture = "")
{
    Json::Value record;
    record["characterType"] = "monster";
    record["width"] = 40;
    record["height"] = 40;
    record["render"]["renderType"] = "sprite";
    if (!picture.empty()) record["render"]["textureFile"] = picture;
    record["rigidbody"]["bodyType"] = 2;
    record["rigidbody"]["sizeFactor"] = "{0.9,1}";
    record["movement"]["moveSpeed"] = 90;
    return record;
}

// What the monitor posts when the way ahead ends.
inline void reportWayEnds(Character* monster, Direction direction, int source)
{
    MessageDataEnvironmentChanged data{static_cast<int>(direction), source};
    monster->postMessage(MessageId::EnvironmentChanged, &data);
}

// The wander goal's current move goal.
inline ai::GoalMove* currentMove(const Character::Brain* brain)
{
    ai::GoalBase* wander = brain->getChild();
    return wander ? static_cast<ai::GoalMove*>(wander->getChild()) : nullptr;
}

class MonsterWithBrain : public ::testing::Test {
protected:
    void SetUp() override
    {
        monster = Character::create();
        ASSERT_TRUE(monster);
        ASSERT_TRUE(monster->loadWithData(GameData::create(monsterRecord())));
        monster->setBrain(ai::createMonsterBrain(monster.get()));
        brain = monster->getBrain();
        ASSERT_TRUE(brain);
        ReleasePool::getInstance().clear();
    }

    void TearDown() override
    {
        monster = nullptr;
        ReleasePool::getInstance().clear();
    }

    Direction walking() const { return monster->getMovement()->getDirection(); }

    RefPtr<Character> monster;
    Character::Brain* brain = nullptr;
};

} // namespace pw::test
