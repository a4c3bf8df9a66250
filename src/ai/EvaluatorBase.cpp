// Activation bookkeeping of an evaluator; what it proposes is its subclass's.
#include "ai/EvaluatorBase.h"

namespace pw::ai {

EvaluatorBase::~EvaluatorBase() = default;

GoalBase* EvaluatorBase::onActived(float desirability)
{
    _isActived = true;
    _activedDesirability = desirability;
    _goal = createGoal(desirability);
    onEvaluatorActived();
    return _goal;
}

void EvaluatorBase::onInactived()
{
    onEvaluatorInactived();
    _isActived = false;
    _goal = nullptr;
}

} // namespace pw::ai
