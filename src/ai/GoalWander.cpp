// The wander goal. A turn replaces the move goal at once, but the new one is
// entered only at the brain's next update, so several reports in one frame
// each push a fresh move goal and only the last is ever entered.
#include "ai/GoalWander.h"

#include "ai/GoalMove.h"
#include "characters/Character.h"
#include "characters/MonitorComp.h"
#include "characters/MovementComp.h"
#include "data/Direction.h"
#include "framework/GameMessage.h"
#include "framework/MessageId.h"
#include "world/GameEntity.h"

namespace pw::ai {

GoalWander::GoalWander()
{
    setGoalType(kGoalType);
}

GoalWander* GoalWander::create()
{
    auto* goal = new GoalWander();
    goal->init();
    goal->autorelease();
    return goal;
}

GoalWander::~GoalWander()
{
    unsubscribe();
}

bool GoalWander::init()
{
    return true;
}

void GoalWander::onGoalEnter()
{
    // Monsters always set off to the left.
    pushChildGoal(GoalMove::create(Direction::Left));
    Character* owner = getOwner();
    if (owner == nullptr) return;
    const MovementComp* movement = owner->getMovement();
    owner->subscribeMessage(this, MessageId::EnvironmentChanged,
                            [this, movement](GameMessage* message) { onEnvironmentChanged(message, movement); });
    _listeningEntityId = owner->getEntityID();
}

void GoalWander::onGoalExit()
{
    unsubscribe();
}

void GoalWander::unsubscribe()
{
    if (_listeningEntityId < 0) return;
    if (GameEntity* owner = GameEntity::getEntityByID(_listeningEntityId)) {
        owner->unsubscribeMessage(this, MessageId::EnvironmentChanged);
    }
    _listeningEntityId = -1;
}

void GoalWander::onEnvironmentChanged(const GameMessage* message, const MovementComp* movement)
{
    const auto* data = message->getData<MessageDataEnvironmentChanged>();
    if (data == nullptr || movement == nullptr) return;
    const Direction reported = directionFromInt(data->direction);
    // A report about a way the monster is not walking is stale.
    if (reported != movement->getDirection()) return;
    const Direction back = getAntiDirection(reported) == Direction::Right ? Direction::Right : Direction::Left;
    pushChildGoal(GoalMove::create(back));
}

} // namespace pw::ai
