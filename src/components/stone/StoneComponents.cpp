// The makers the trigger recipes find by class name.
#include "components/stone/StoneComponents.h"

#include "components/ComponentAttach.h"
#include "components/stone/StoneComp.h"
#include "components/stone/StonePillarComp.h"
#include "components/stone/StonehengeComp.h"
#include "world/TriggerComponentSeams.h"

namespace pw {

// Registers one maker for each of the three stone components, with the class name as lookup key. A
// maker ignores the record and the integer it is given, creates a new component and returns
// whatever attachComponent makes of it and the unit.
void registerStoneComponents()
{
    TriggerComponentSeams::registerMaker("StoneComp", [](Unit* unit, const GameDataPtr&, int) {
        return attachComponent(unit, StoneComp::create());
    });
    TriggerComponentSeams::registerMaker("StonehengeComp", [](Unit* unit, const GameDataPtr&, int) {
        return attachComponent(unit, StonehengeComp::create());
    });
    TriggerComponentSeams::registerMaker("StonePillarComp", [](Unit* unit, const GameDataPtr&, int) {
        return attachComponent(unit, StonePillarComp::create());
    });
}

} // namespace pw
