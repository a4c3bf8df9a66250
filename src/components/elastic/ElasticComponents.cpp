// The makers the trigger recipes find by class name.
#include "components/elastic/ElasticComponents.h"

#include "components/ComponentAttach.h"
#include "components/elastic/ElasticEdgeComp.h"
#include "world/TriggerComponentSeams.h"

namespace pw {

void registerElasticComponents()
{
    TriggerComponentSeams::registerMaker("ElasticEdgeComp", [](Unit* unit, const GameDataPtr& data, int) {
        return attachComponent(unit, ElasticEdgeComp::create(data));
    });
}

} // namespace pw
