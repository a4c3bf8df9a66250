// The makers the recipes find by class name.
#include "components/tips/TipsComponents.h"

#include "components/ComponentAttach.h"
#include "components/tips/AuxComp.h"
#include "components/tips/TipsComp.h"
#include "world/TriggerComponentSeams.h"

namespace pw {

void registerTipsComponents()
{
    // Both makers ignore the int argument. The AuxComp maker ignores the record as well, so that
    // component starts from its plain create(), while TipsComp gets the record to read its
    // settings from.
    TriggerComponentSeams::registerMaker("TipsComp", [](Unit* unit, const GameDataPtr& data, int) {
        return attachComponent(unit, TipsComp::create(data));
    });
    TriggerComponentSeams::registerMaker("AuxComp", [](Unit* unit, const GameDataPtr&, int) {
        return attachComponent(unit, AuxComp::create());
    });
}

} // namespace pw
