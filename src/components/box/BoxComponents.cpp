// The makers the trigger recipes find by class name.
#include "components/box/BoxComponents.h"

#include "components/box/BoxControllerComp.h"
#include "components/box/PushableComp.h"
#include "components/box/TerrainBoxComp.h"
#include "world/TriggerComponentSeams.h"

namespace pw {

namespace {

// Each maker creates its component and passes it through one helper, which adds it to the unit and
// returns it, or deletes it and returns null when there is no unit. The trailing integer is read
// as a blend choice, ignored, or taken as the mirror's id, depending on the maker.
template <typename C>
CompBase* attach(Unit* unit, C* comp)
{
    if (!unit || !comp) {
        delete comp;
        return nullptr;
    }
    unit->addComp(comp);
    return comp;
}

} // namespace

void registerBoxComponents()
{
    TriggerComponentSeams::registerMaker("TerrainBoxComp", [](Unit* unit, const GameDataPtr&, int blend) {
        // Carving needs exactly 1; 0, 2 or a negative number fills.
        const auto type = blend == 1 ? TerrainBoxComp::BlendType::Carve : TerrainBoxComp::BlendType::Fill;
        return attach(unit, TerrainBoxComp::create(type));
    });
    TriggerComponentSeams::registerMaker("PushableComp", [](Unit* unit, const GameDataPtr&, int) {
        return attach(unit, PushableComp::create());
    });
    TriggerComponentSeams::registerMaker("BoxControllerComp", [](Unit* unit, const GameDataPtr&, int mirrorID) {
        return attach(unit, BoxControllerComp::create(mirrorID));
    });
}

} // namespace pw
