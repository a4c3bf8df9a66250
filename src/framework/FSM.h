// An integer-state machine driven by its owner's per-frame update: states are
// added with their callbacks, transitions run exit then enter, and the machine
// counts the seconds spent in the current state.
#pragma once

#include <deque>

#include "framework/FSMState.h"

namespace pw {

class FSM {
public:
    FSM() = default;
    FSM(const FSM&) = delete;
    FSM& operator=(const FSM&) = delete;

    // Appends a state; duplicates are kept and lookups find the first. When a state
    // of that name is current, its exit callback runs first (it stays current).
    void addState(int name);
    void addState(int name, FSMState::EnterCallback enter, FSMState::UpdateCallback update,
                  FSMState::ExitCallback exit);
    void addState(FSMState state);

    // Exit of the current state, then enter of `name`, at once; the same name is a real
    // exit and re-entry. An unknown name leaves no current state. A transition asked
    // for from inside an exit callback is kept for the next update instead (running it
    // at once would exit the same state again, without end).
    void translateToState(int name);
    // As translateToState, but nothing when the current state already is `name`.
    void translateToStateNoRepeat(int name);
    // The change happens at the start of the next update; a later request replaces it.
    void translateToStateNextUpdate(int name);
    void translateToStateNextUpdateNoRepeat(int name);

    // Pending transition, then the timer, then the current state's update callback.
    void update(float dt);

    int getCurrentStateName() const { return _currentState ? _currentState->name : -1; }
    int getPreviousStateName() const { return _previousState ? _previousState->name : -1; }
    float getStateLastTime() const { return _stateLastTime; }
    int getNextState() const { return _nextState; }

private:
    FSMState* findState(int name);
    void runExit(FSMState* state);

    FSMState* _currentState = nullptr;
    FSMState* _previousState = nullptr;
    float _stateLastTime = 0.0f;
    int _nextState = -1;
    // A deque: adding a state never moves the others, so the state pointers and a
    // callback running while a state is added stay valid.
    std::deque<FSMState> _states;
    int _exitDepth = 0;
};

} // namespace pw
