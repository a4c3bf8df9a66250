// The makers the trigger recipes find by class name.
#include "components/box/BoxComponents.h"

#include "components/ComponentAttach.h"
#include "components/box/BoxControllerComp.h"
#include "components/box/PushableComp.h"
#include "components/box/TerrainBoxComp.h"
#include "world/TriggerComponentSeams.h"

namespace pw {

// Each maker creates its component and returns what attachComponent gives for it; none reads the
// data it is passed.
void registerBoxComponents()
{
    // A blend of 1 carves; every other value, 0 included, fills.
    TriggerComponentSeams::registerMaker("TerrainBoxComp", [](Unit* unit, const GameDataPtr&, int blend) {
        const auto type = blend == 1 ? TerrainBoxComp::BlendType::Carve : TerrainBoxComp::BlendType::Fill;
        return attachComponent(unit, TerrainBoxComp::create(type));
    });
    TriggerComponentSeams::registerMaker("PushableComp", [](Unit* unit, const GameDataPtr&, int) {
        return attachComponent(unit, PushableComp::create());
    });
    // The third argument, a blend for the terrain box, is here the mirror's entity id, handed on
    // unchanged.
    TriggerComponentSeams::registerMaker("BoxControllerComp", [](Unit* unit, const GameDataPtr&, int mirrorID) {
        return attachComponent(unit, BoxControllerComp::create(mirrorID));
    });
}

} // namespace pw
