// One state of a state machine: its integer value (the owner's enum) and the
// optional callbacks run on entering it, on every update while in it, and on leaving.
#pragma once

#include <functional>
#include <utility>

namespace pw {

struct FSMState {
    using EnterCallback = std::function<void()>;
    using UpdateCallback = std::function<void(float)>;
    using ExitCallback = std::function<void()>;

    FSMState() = default;
    explicit FSMState(int stateName, EnterCallback enter = {}, UpdateCallback update = {}, ExitCallback exit = {})
        : name(stateName), enterCallback(std::move(enter)), updateCallback(std::move(update)),
          exitCallback(std::move(exit))
    {
    }

    int getName() const { return name; }

    int name = -1;
    EnterCallback enterCallback;
    // Receives the frame time in seconds.
    UpdateCallback updateCallback;
    ExitCallback exitCallback;
};

} // namespace pw
