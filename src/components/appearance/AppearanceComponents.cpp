// The makers the recipes find by class name.
#include "components/appearance/AppearanceComponents.h"

#include "components/appearance/AutoHideComp.h"
#include "components/appearance/ScheduleShowComp.h"
#include "components/appearance/SequenceComp.h"
#include "components/ComponentAttach.h"
#include "world/TriggerComponentSeams.h"

namespace pw {

void registerAppearanceComponents()
{
    // The component is built before attachComponent looks at the unit, so with a null unit it is
    // created and then deleted there.
    TriggerComponentSeams::registerMaker("ScheduleShowComp", [](Unit* unit, const GameDataPtr& data, int) {
        return attachComponent(unit, ScheduleShowComp::create(data));
    });
    TriggerComponentSeams::registerMaker("SequenceComp", [](Unit* unit, const GameDataPtr& data, int) {
        return attachComponent(unit, SequenceComp::create(data));
    });
    // Both govern the unit's model, the picture that follows the worlds.
    TriggerComponentSeams::registerMaker("AutoHideComp", [](Unit* unit, const GameDataPtr&, int) {
        // The unit is tested here because getModel() runs before attachComponent can make its own
        // null check. A unit without a model still gets the component, which then governs no node.
        return attachComponent(unit, unit ? AutoHideComp::create(unit->getModel()) : nullptr);
    });
    TriggerComponentSeams::registerMaker("AutoShowComp", [](Unit* unit, const GameDataPtr&, int) {
        return attachComponent(unit, unit ? AutoShowComp::create(unit->getModel()) : nullptr);
    });
}

} // namespace pw
