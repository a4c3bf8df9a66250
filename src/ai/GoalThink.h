// The root of a brain: advances its child every frame and, every
// arbitrateInterval seconds or whenever it has no child, lets its evaluators
// compete for which goal it should pursue.
#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

#include "ai/EvaluatorBase.h"
#include "ai/Goal.h"

namespace pw::ai {

template <typename T>
class GoalThink : public Goal<T> {
public:
    static GoalThink* create()
    {
        auto* think = new GoalThink();
        think->autorelease();
        return think;
    }

    ~GoalThink() override { releaseEvaluators(); }

    virtual float getArbitrateTimer() const { return _arbitrateTimer; }
    virtual float getArbitrateInterval() const { return _arbitrateInterval; }
    virtual EvaluatorBase* getActivedEvaluator() const { return _activedEvaluator; }

    // Appended (first added wins ties), retained, then attached to the owner.
    virtual void addEvaluator(EvaluatorBase* evaluator)
    {
        if (evaluator == nullptr) return;
        _evaluators.push_back(evaluator);
        evaluator->retain();
        evaluator->onEvaluatorAttach(this->getOwner());
    }

    // Its first occurrence; an evaluator that was chosen and is now gone from the
    // list is dropped first, so the think goal never points at a freed one. Its
    // goal stays the child until something replaces it.
    virtual void removeEvaluator(EvaluatorBase* evaluator)
    {
        auto found = std::find(_evaluators.begin(), _evaluators.end(), evaluator);
        if (found == _evaluators.end()) return;
        _evaluators.erase(found);
        if (evaluator == _activedEvaluator
            && std::find(_evaluators.begin(), _evaluators.end(), evaluator) == _evaluators.end()) {
            _activedEvaluator->onInactived();
            _activedEvaluator = nullptr;
        }
        evaluator->release();
    }

    virtual void removeAllEvaluators()
    {
        if (_activedEvaluator != nullptr) {
            _activedEvaluator->onInactived();
            _activedEvaluator = nullptr;
        }
        releaseEvaluators();
    }

    // The owner's once-a-frame call: the child advances, then the think goal
    // itself, every frame and not at its own interval.
    virtual void update(float dt)
    {
        this->processChild(dt);
        onGoalUpdate(dt);
    }

    void onGoalUpdate(float dt) override
    {
        bool arbitrated = false;
        if (this->getChild() == nullptr) {
            if (_activedEvaluator != nullptr) {
                _activedEvaluator->onInactived();
                _activedEvaluator = nullptr;
            }
            arbitrate();
            arbitrated = true;
        }
        if (_activedEvaluator != nullptr) _activedEvaluator->onActivedUpdate(dt);
        _arbitrateTimer += dt;
        if (_arbitrateTimer > _arbitrateInterval) {
            _arbitrateTimer = 0.0f;
            if (!arbitrated) arbitrate();
        }
        // By index: an evaluator may remove itself from here.
        for (std::size_t i = 0; i < _evaluators.size(); ++i) _evaluators[i]->onEvaluatorUpdate(dt);
    }

    // The first evaluator whose desirability beats 0 and every earlier one. It
    // replaces a chosen one only when it beats the desirability that one had when
    // chosen and agrees to take over; the chosen one may thus be chosen afresh.
    void arbitrate()
    {
        EvaluatorBase* best = nullptr;
        float bestDesirability = 0.0f;
        for (std::size_t i = 0; i < _evaluators.size(); ++i) {
            const float desirability = _evaluators[i]->calculateDesirability();
            if (desirability > bestDesirability) {
                best = _evaluators[i];
                bestDesirability = desirability;
            }
        }
        if (best == nullptr) return;
        if (_activedEvaluator != nullptr) {
            if (!(bestDesirability > _activedEvaluator->getActivedDesirability())) return;
            if (!best->canTakeOver(_activedEvaluator)) return;
            _activedEvaluator->onInactived();
        }
        _activedEvaluator = best;
        this->pushChildGoal(best->onActived(bestDesirability));
    }

    void setArbitrateInterval(float seconds) { _arbitrateInterval = seconds; }
    std::size_t getEvaluatorCount() const { return _evaluators.size(); }

protected:
    GoalThink() = default;

private:
    void releaseEvaluators()
    {
        std::vector<EvaluatorBase*> released;
        released.swap(_evaluators);
        for (EvaluatorBase* evaluator : released) evaluator->release();
    }

    float _arbitrateTimer = 0.0f;
    float _arbitrateInterval = 0.1f;
    EvaluatorBase* _activedEvaluator = nullptr;
    std::vector<EvaluatorBase*> _evaluators;
};

} // namespace pw::ai
