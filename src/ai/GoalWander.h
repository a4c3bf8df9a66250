// Pace to and fro: walk left, and turn round whenever the monitor says the way
// ahead ends (the ground stops or a wall rises). Its only child is the current
// move goal.
#pragma once

#include "ai/Goal.h"

namespace pw {
class Character;
struct GameMessage;
class MovementComp;
}

namespace pw::ai {

class GoalWander : public Goal<Character> {
public:
    static constexpr int kGoalType = 4;

    // Autoreleased.
    static GoalWander* create();
    bool init();
    // A wander goal dropped without exiting (its brain released or replaced)
    // still stops listening, if its owner is alive.
    ~GoalWander() override;

    // Sets off to the left and listens for EnvironmentChanged on the owner.
    void onGoalEnter() override;
    void onGoalExit() override;

protected:
    GoalWander();

private:
    void onEnvironmentChanged(const GameMessage* message, const MovementComp* movement);
    void unsubscribe();

    // By id: the owner may be gone by the time this goal is freed.
    int _listeningEntityId = -1;
};

} // namespace pw::ai
