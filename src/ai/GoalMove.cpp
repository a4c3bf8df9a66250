// The move goal. Updating and exiting do nothing on purpose: stopping is the
// business of whoever replaces the goal, so a turn never halts the walk.
#include "ai/GoalMove.h"

#include "characters/Character.h"

namespace pw::ai {

GoalMove::GoalMove()
{
    setGoalType(kGoalType);
}

GoalMove* GoalMove::create(Direction direction)
{
    auto* goal = new GoalMove();
    goal->init(direction);
    goal->autorelease();
    return goal;
}

bool GoalMove::init(Direction direction)
{
    _direction = direction;
    return true;
}

void GoalMove::onGoalEnter()
{
    if (Character* owner = getOwner()) owner->move(_direction);
}

} // namespace pw::ai
