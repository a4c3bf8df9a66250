// The maker the trigger recipes find by class name.
#include "components/grower/GrowerComponents.h"

#include "components/ComponentAttach.h"
#include "components/grower/GrowerComp.h"
#include "world/TriggerComponentSeams.h"

namespace pw {

void registerGrowerComponents()
{
    TriggerComponentSeams::registerMaker("GrowerComp", [](Unit* unit, const GameDataPtr&, int) {
        return attachComponent(unit, GrowerComp::create());
    });
}

} // namespace pw
