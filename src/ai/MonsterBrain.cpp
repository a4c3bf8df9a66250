// Assembly of a monster's brain. The owner is attached before the wander goal
// is pushed, so the goal hands it on to every move goal it makes.
#include "ai/MonsterBrain.h"

#include "ai/GoalWander.h"
#include "characters/Character.h"
#include "engine/base/Log.h"

namespace pw::ai {

namespace {

constexpr float kMonsterArbitrateInterval = 0.1f;

} // namespace

GoalThink<Character>* createMonsterBrain(Character* character)
{
    if (character == nullptr) {
        logWarning("createMonsterBrain: no character to think for");
        return nullptr;
    }
    GoalThink<Character>* brain = GoalThink<Character>::create();
    brain->setArbitrateInterval(kMonsterArbitrateInterval);
    brain->onGoalAttach(character);
    brain->pushChildGoal(GoalWander::create());
    return brain;
}

} // namespace pw::ai
