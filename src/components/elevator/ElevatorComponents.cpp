// The makers the trigger recipes find by class name.
#include "components/elevator/ElevatorComponents.h"

#include "components/ComponentAttach.h"
#include "components/elevator/ElevatorComp.h"
#include "world/TriggerComponentSeams.h"

namespace pw {

void registerElevatorComponents()
{
    TriggerComponentSeams::registerMaker("ElevatorComp", [](Unit* unit, const GameDataPtr&, int) {
        return attachComponent(unit, ElevatorComp::create());
    });
}

} // namespace pw
