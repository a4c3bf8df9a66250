// Pushing, removing and advancing children, and the listener list with its
// queue for changes asked for while a notification is running.
#include "ai/GoalBase.h"

#include <algorithm>
#include <utility>

namespace pw::ai {

// Counts the notification for its whole extent, also when a callback unwinds.
class GoalBase::NotifyScope {
public:
    explicit NotifyScope(GoalBase& goal) : _goal(goal) { ++_goal._notifyDepth; }
    NotifyScope(const NotifyScope&) = delete;
    NotifyScope& operator=(const NotifyScope&) = delete;
    ~NotifyScope() { --_goal._notifyDepth; }

private:
    GoalBase& _goal;
};

GoalBase::~GoalBase()
{
    if (_child != nullptr) {
        _child->_parent = nullptr;
        _child->release();
        _child = nullptr;
    }
}

void GoalBase::pushChildGoal(GoalBase* goal)
{
    if (goal == nullptr) return;
    // Retained before the old child goes, so pushing the current child again
    // cannot delete it on the way.
    goal->retain();
    if (_child != nullptr) removeChildGoal();
    _child = goal;
    goal->_parent = this;
}

void GoalBase::removeChildGoal()
{
    GoalBase* child = _child;
    if (child == nullptr) return;
    child->removeChildGoal();
    child->onGoalExit();
    // The exit may already have replaced or dropped the child through us.
    if (_child != child) return;
    child->_parent = nullptr;
    _child = nullptr;
    // Deferred: the goal may be the one whose handler asked for its removal.
    child->autorelease();
}

void GoalBase::changeGoalState(GoalState state)
{
    if (state == _state) return;
    const GoalState oldState = _state;
    _state = state;
    if (state == GoalState::Active) onGoalEnter();
    notifyAllListeners(oldState, state);
}

void GoalBase::processChild(float dt)
{
    GoalBase* child = _child;
    if (child == nullptr) return;
    switch (child->_state) {
    case GoalState::Inactive:
        // Entering is this frame's whole step for the child.
        child->changeGoalState(GoalState::Active);
        break;
    case GoalState::Active:
        child->processChild(dt);
        // A grandchild's update may have replaced the child; the new one waits.
        if (_child != child) return;
        if (child->_interval <= 0.0f) {
            child->onGoalUpdate(dt);
        } else {
            child->_timer += dt;
            if (child->_timer >= child->_interval) {
                const float elapsed = child->_timer;
                child->_timer = 0.0f;
                child->onGoalUpdate(elapsed);
            }
        }
        break;
    case GoalState::Completed:
    case GoalState::Failed:
        removeChildGoal();
        break;
    }
}

void GoalBase::addStateChangedListener(const void* key, Callback callback)
{
    if (_notifyDepth > 0) {
        _pendingListeners.push_back(Listener{key, -1, std::move(callback)});
        return;
    }
    _listeners.push_back(Listener{key, 0, std::move(callback)});
}

void GoalBase::removeStateChangedListener(const void* key)
{
    if (_notifyDepth > 0) {
        _pendingListeners.push_back(Listener{key, 1, Callback()});
        return;
    }
    std::erase_if(_listeners, [key](const Listener& listener) { return listener.key == key; });
}

void GoalBase::applyPendingListeners()
{
    for (Listener& request : _pendingListeners) {
        if (request.op == 1) {
            const void* key = request.key;
            std::erase_if(_listeners, [key](const Listener& listener) { return listener.key == key; });
        } else {
            _listeners.push_back(Listener{request.key, 0, std::move(request.callback)});
        }
    }
    _pendingListeners.clear();
}

void GoalBase::notifyAllListeners(GoalState oldState, GoalState newState)
{
    // A state change made from inside a callback notifies too, but the queue
    // waits until the outermost notification is over: the list is being walked.
    if (_notifyDepth == 0) applyPendingListeners();
    // Callbacks may drop this goal's last reference (through its parent).
    retain();
    {
        NotifyScope scope(*this);
        if (_parent != nullptr) _parent->onChildStateChanged(this, oldState, newState);
        // By index: the list cannot change shape while notifying, but a callback
        // reaching the vector through a nested notification must not invalidate us.
        for (std::size_t i = 0; i < _listeners.size(); ++i) {
            Callback& callback = _listeners[i].callback;
            if (callback) callback(this, oldState, newState);
        }
    }
    release();
}

} // namespace pw::ai
