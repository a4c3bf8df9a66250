// The makers the trigger recipes find by class name.
#include "components/glass/GlassComponents.h"

#include "components/ComponentAttach.h"
#include "components/glass/GlassComp.h"
#include "world/TriggerComponentSeams.h"

namespace pw {

void registerGlassComponents()
{
    TriggerComponentSeams::registerMaker("GlassComp", [](Unit* unit, const GameDataPtr& data, int) {
        return attachComponent(unit, GlassComp::create(data));
    });
}

} // namespace pw
