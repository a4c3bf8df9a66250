// The key ("key_switch"): a bobbing token that, once switched On, lights up
// and removes its unit.
#pragma once

#include "components/switch/SwitchComp.h"

namespace pw {

class Node;

class KeySwitchComp : public SwitchComp {
    PW_COMP_RTTI(SwitchComp)

public:
    static KeySwitchComp* create(const GameDataPtr& data);

    void onCompEnter() override;
    void onSwitchStateChanged(State oldState, State newState) override;

    // Up by 20 points over 2 s and back, forever (the gravity token bobs too).
    static void runBobAction(Node* model);

protected:
    KeySwitchComp() = default;
};

} // namespace pw
