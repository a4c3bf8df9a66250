// SwitchStateChanged (message 18), posted on the universe: the payload is the
// switch component itself, so listeners read its id, state and record through
// its getters and react only when the id matches their own "switchID".
#pragma once

#include "framework/GameMessage.h"

namespace pw {

class SwitchComp;

using SwitchStateChangedData = SwitchComp;

// The switch a SwitchStateChanged message carries; null for another message or no payload.
SwitchComp* getChangedSwitch(const GameMessage* message);

} // namespace pw
