// The makers the trigger recipes find by class name.
#include "components/floating/FloatingComponents.h"

#include "components/ComponentAttach.h"
#include "components/floating/FloatingComp.h"
#include "world/TriggerComponentSeams.h"

namespace pw {

void registerFloatingComponents()
{
    TriggerComponentSeams::registerMaker("FloatingComp", [](Unit* unit, const GameDataPtr& data, int) {
        return attachComponent(unit, FloatingComp::create(data));
    });
}

} // namespace pw
