// The maker the trigger recipes find by class name.
#include "components/deformer/DeformerComponents.h"

#include "components/ComponentAttach.h"
#include "components/deformer/DeformerComp.h"
#include "world/TriggerComponentSeams.h"

namespace pw {

void registerDeformerComponents()
{
    TriggerComponentSeams::registerMaker("DeformerComp", [](Unit* unit, const GameDataPtr& data, int) {
        return attachComponent(unit, DeformerComp::create(data));
    });
}

} // namespace pw
