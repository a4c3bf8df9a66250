// The level's registry of switches and of the units that watch them, by switch
// id: switch components register as switches, deformers as observers. One per
// universe (Universe::getSwitchSystem).
#pragma once

#include <vector>

namespace pw {

class Unit;

class SwitchSystem {
public:
    struct SwitchData {
        bool isSwitch = true;
        int switchID = -1;
        // Not owned.
        Unit* unit = nullptr;
    };

    static SwitchSystem* create();

    // Appends; duplicates are kept.
    void registerSwitch(Unit* unit, int switchID, bool isSwitch = true);
    // Every record of that unit with that id.
    void unregisterSwitch(Unit* unit, int switchID);
    // Every record of that unit.
    void unregisterSwitch(Unit* unit);
    // In registration order.
    std::vector<Unit*> getEntitiesWithSwitchID(int switchID, bool isSwitch) const;
    std::vector<Unit*> getSwitchesWithSwitchID(int switchID) const { return getEntitiesWithSwitchID(switchID, true); }
    std::vector<Unit*> getObserversWithSwitchID(int switchID) const { return getEntitiesWithSwitchID(switchID, false); }
    const std::vector<SwitchData>& getRecords() const { return _records; }
    void clear() { _records.clear(); }

private:
    std::vector<SwitchData> _records;
};

} // namespace pw
