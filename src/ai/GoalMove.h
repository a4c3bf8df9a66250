// Walk one way: on entering, the character is sent in its direction and keeps
// walking until something else stops or turns it.
#pragma once

#include "ai/Goal.h"
#include "data/Direction.h"

namespace pw {
class Character;
}

namespace pw::ai {

class GoalMove : public Goal<Character> {
public:
    static constexpr int kGoalType = 2;

    // Autoreleased.
    static GoalMove* create(Direction direction);
    bool init(Direction direction);

    void onGoalEnter() override;

    virtual Direction getDirection() const { return _direction; }

protected:
    GoalMove();

private:
    Direction _direction = Direction::None;
};

} // namespace pw::ai
