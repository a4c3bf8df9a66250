// Gives an owner (a character, a pushable box, a raft...) one state machine typed
// by its state enum T, plus the seconds since the owner's own last transition. The
// owner adds its states, advances stateTime and calls the machine's update itself.
#pragma once

#include <memory>

#include "framework/FSM.h"

namespace pw {

template <typename T>
class FSMContainer {
public:
    FSMContainer() : _fsm(std::make_unique<FSM>()) {}
    FSMContainer(const FSMContainer&) = delete;
    FSMContainer& operator=(const FSMContainer&) = delete;
    virtual ~FSMContainer() = default;

    // A change of state resets stateTime; staying in the state keeps it running.
    void translateToNoRepeat(T state)
    {
        if (_fsm->getCurrentStateName() == static_cast<int>(state)) return;
        _stateTime = 0.0f;
        _fsm->translateToState(static_cast<int>(state));
    }

    FSM* getFSM() const { return _fsm.get(); }
    float getStateTime() const { return _stateTime; }

protected:
    std::unique_ptr<FSM> _fsm;
    // Seconds since the owner's last transition: the owner adds the frame time
    // every update and sets it to 0 on each transition it makes.
    float _stateTime = 0.0f;
};

} // namespace pw
