// The registry of switches and their observers by switch id. Linear scans: a
// level holds a handful of switches.
#include "components/switch/SwitchSystem.h"

#include <algorithm>

namespace pw {

SwitchSystem* SwitchSystem::create()
{
    return new SwitchSystem();
}

void SwitchSystem::registerSwitch(Unit* unit, int switchID, bool isSwitch)
{
    _records.push_back(SwitchData{isSwitch, switchID, unit});
}

void SwitchSystem::unregisterSwitch(Unit* unit, int switchID)
{
    std::erase_if(_records, [&](const SwitchData& r) { return r.unit == unit && r.switchID == switchID; });
}

void SwitchSystem::unregisterSwitch(Unit* unit)
{
    std::erase_if(_records, [&](const SwitchData& r) { return r.unit == unit; });
}

std::vector<Unit*> SwitchSystem::getEntitiesWithSwitchID(int switchID, bool isSwitch) const
{
    std::vector<Unit*> units;
    for (const SwitchData& record : _records) {
        if (record.switchID == switchID && record.isSwitch == isSwitch) units.push_back(record.unit);
    }
    return units;
}

} // namespace pw
