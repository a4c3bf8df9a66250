// Something that proposes a goal for a think goal: it says how much its goal is
// wanted now, builds it when chosen, and hears when it is chosen and dropped.
// No evaluator ships with the game; monsters' brains have none.
#pragma once

#include "engine/base/Ref.h"

namespace pw {
class GameEntity;
}

namespace pw::ai {

class GoalBase;

class EvaluatorBase : public Ref {
public:
    ~EvaluatorBase() override;

    // When added to a think goal, with that goal's owner.
    virtual void onEvaluatorAttach(GameEntity* /*owner*/) {}
    // After the goal is built.
    virtual void onEvaluatorActived() {}
    // Each frame while its goal is the think goal's child.
    virtual void onActivedUpdate(float /*dt*/) {}
    // Each frame, chosen or not.
    virtual void onEvaluatorUpdate(float /*dt*/) {}
    virtual void onEvaluatorInactived() {}
    // 0 or less never wins.
    virtual float calculateDesirability() = 0;
    // Asked only when this evaluator would replace `active`, which may be itself.
    virtual bool canTakeOver(const EvaluatorBase* /*active*/) { return true; }
    // An autoreleased goal; the think goal keeps it as its child.
    virtual GoalBase* createGoal(float desirability) = 0;

    // Records the choice, builds the goal, then the activated hook.
    GoalBase* onActived(float desirability);
    // The deactivated hook, then forgets the goal.
    void onInactived();

    bool getIsActived() const { return _isActived; }
    // Not a counted reference: the think goal owns it as its child.
    GoalBase* getGoal() const { return _goal; }
    float getActivedDesirability() const { return _activedDesirability; }

protected:
    EvaluatorBase() = default;

private:
    bool _isActived = false;
    GoalBase* _goal = nullptr;
    float _activedDesirability = 0.0f;
};

} // namespace pw::ai
