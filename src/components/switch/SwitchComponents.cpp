// The switch family's answers to the units it drives.
#include "components/switch/SwitchComponents.h"

#include "components/switch/SwitchComp.h"
#include "components/switch/SwitchStateChangedData.h"
#include "components/switch/SwitchSystem.h"
#include "world/SwitchStateNews.h"
#include "world/Universe.h"

namespace pw {

void registerSwitchComponents()
{
    SwitchStateNewsReader::install(
        [](const GameMessage* message, SwitchStateNews& news) {
            const SwitchComp* changed = getChangedSwitch(message);
            if (!changed) return false;
            news.switchID = changed->getSwitchID();
            news.on = changed->getSwitchState() == SwitchComp::State::On;
            return true;
        },
        [](int switchID) {
            // Without a registry (no level running) nothing can be called missing.
            const SwitchSystem* system = Universe::getInstance()->getSwitchSystem();
            return !system || !system->getSwitchesWithSwitchID(switchID).empty();
        });
}

} // namespace pw
