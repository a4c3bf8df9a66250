// A goal that knows the entity it works for. Pushing a child hands the owner
// down, so a whole tree serves one owner of one type.
#pragma once

#include "ai/GoalBase.h"

namespace pw::ai {

// T is an entity type (GameEntity or derived); the tree's goals share it.
template <typename T>
class Goal : public GoalBase {
public:
    static Goal* create()
    {
        auto* goal = new Goal();
        goal->autorelease();
        return goal;
    }

    void onGoalAttach(GameEntity* entity) override { _owner = static_cast<T*>(entity); }

    void pushChildGoal(GoalBase* goal) override
    {
        GoalBase::pushChildGoal(goal);
        if (goal != nullptr && getChild() == goal) goal->onGoalAttach(_owner);
    }

    T* getOwner() const { return _owner; }

protected:
    Goal() = default;

private:
    T* _owner = nullptr;
};

} // namespace pw::ai
