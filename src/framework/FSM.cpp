// Transitions and the per-frame step of the state machine.
#include "framework/FSM.h"

#include <utility>

namespace pw {

void FSM::addState(int name)
{
    addState(FSMState(name));
}

void FSM::addState(int name, FSMState::EnterCallback enter, FSMState::UpdateCallback update,
                   FSMState::ExitCallback exit)
{
    addState(FSMState(name, std::move(enter), std::move(update), std::move(exit)));
}

void FSM::addState(FSMState state)
{
    if (_currentState && _currentState->name == state.name) runExit(_currentState);
    _states.push_back(std::move(state));
}

FSMState* FSM::findState(int name)
{
    for (FSMState& state : _states) {
        if (state.name == name) return &state;
    }
    return nullptr;
}

void FSM::runExit(FSMState* state)
{
    if (!state->exitCallback) return;
    // A counter, not a flag: an exit callback that adds a state of the current name runs this
    // again, and the inner return must not lift the outer hold on transitions.
    ++_exitDepth;
    state->exitCallback();
    --_exitDepth;
}

void FSM::translateToState(int name)
{
    if (_exitDepth > 0) {
        // The transition under way still completes: if 1 is being left for 2 and its exit callback
        // asks for 3, 2 is entered now and 3 at the next update.
        _nextState = name;
        return;
    }
    if (_currentState) runExit(_currentState);
    FSMState* found = findState(name);
    // All fields switch before the enter callback, so a translation made inside it exits the new
    // state.
    _previousState = _currentState;
    _currentState = found;
    _stateLastTime = 0.0f;
    // An enter callback may translate again; that inner change runs to completion here.
    if (found && found->enterCallback) found->enterCallback();
}

void FSM::translateToStateNoRepeat(int name)
{
    if (_currentState && _currentState->name == name) return;
    translateToState(name);
}

void FSM::translateToStateNextUpdate(int name)
{
    _nextState = name;
}

void FSM::translateToStateNextUpdateNoRepeat(int name)
{
    // Tested when asked, not when applied; an earlier pending request stays in place.
    if (_currentState && _currentState->name == name) return;
    _nextState = name;
}

void FSM::update(float dt)
{
    if (_nextState != -1) {
        const int name = _nextState;
        // Cleared first, so a request made by this transition's callbacks survives to the next
        // update.
        _nextState = -1;
        translateToState(name);
    }
    _stateLastTime += dt;
    if (_currentState && _currentState->updateCallback) _currentState->updateCallback(dt);
}

} // namespace pw
