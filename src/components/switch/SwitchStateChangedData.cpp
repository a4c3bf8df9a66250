// Reading the switch out of a SwitchStateChanged message.
#include "components/switch/SwitchStateChangedData.h"

#include "framework/MessageId.h"

namespace pw {

SwitchComp* getChangedSwitch(const GameMessage* message)
{
    if (!message || message->id != MessageId::SwitchStateChanged) return nullptr;
    return message->getData<SwitchComp>();
}

} // namespace pw
