// The root of every goal: a chain of goals in which each has at most one child,
// advanced from the top once a frame, with state-change listeners. Goals are
// counted references; a parent holds one on its child.
#pragma once

#include <cstddef>
#include <functional>
#include <vector>

#include "ai/GoalState.h"
#include "engine/base/Ref.h"

namespace pw {
class GameEntity;
}

namespace pw::ai {

class GoalBase : public Ref {
public:
    using Callback = std::function<void(GoalBase* goal, GoalState oldState, GoalState newState)>;

    struct Listener {
        // Identifies the subscriber; only compared.
        const void* key = nullptr;
        // 0 a stored listener; in the pending queue -1 an add, 1 a remove.
        int op = 0;
        Callback callback;
    };

    // Drops the child's reference without running its exit and forgets the listeners.
    ~GoalBase() override;

    // Makes `goal` the only child, removing the current one first; the new child
    // stays Inactive until this goal's next processChild. Null is ignored.
    virtual void pushChildGoal(GoalBase* goal);
    // The child's own subtree leaves first (deepest first), then the child exits.
    // Its state is kept and nobody is told; its reference goes at the end of the frame.
    virtual void removeChildGoal();
    virtual void onGoalAttach(GameEntity* entity) = 0;
    virtual void onGoalEnter() {}
    virtual void onGoalUpdate(float /*dt*/) {}
    virtual void onGoalExit() {}
    virtual void onChildStateChanged(GoalBase* /*child*/, GoalState /*oldState*/, GoalState /*newState*/) {}

    // Entering (onGoalEnter) happens here, before the listeners hear of it.
    void changeGoalState(GoalState state);
    // The parent calls it every frame: enters an Inactive child, advances an Active
    // one (its own child first, then its update at its interval), drops a finished one.
    void processChild(float dt);

    // Changes asked for while the listeners are being told wait for the next
    // notification, so a listener removed now still hears this one.
    void addStateChangedListener(const void* key, Callback callback);
    void removeStateChangedListener(const void* key);

    GoalState getState() const { return _state; }
    int getGoalType() const { return _goalType; }
    GoalBase* getParent() const { return _parent; }
    GoalBase* getChild() const { return _child; }
    float getInterval() const { return _interval; }
    // 0 updates the goal every frame with that frame's time.
    void setInterval(float seconds) { _interval = seconds; }
    float getTimer() const { return _timer; }
    bool isNotifying() const { return _notifyDepth > 0; }

protected:
    GoalBase() = default;
    void setGoalType(int type) { _goalType = type; }

private:
    class NotifyScope;

    void notifyAllListeners(GoalState oldState, GoalState newState);
    void applyPendingListeners();

    GoalState _state = GoalState::Inactive;
    int _goalType = 0;
    GoalBase* _parent = nullptr;
    GoalBase* _child = nullptr;
    float _interval = 0.1f;
    float _timer = 0.0f;
    int _notifyDepth = 0;
    std::vector<Listener> _listeners;
    std::vector<Listener> _pendingListeners;
};

} // namespace pw::ai
