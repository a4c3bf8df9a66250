// The makers the trigger recipes find by class name.
#include "components/domino/DominoComponents.h"

#include "components/ComponentAttach.h"
#include "components/domino/DominoComp.h"
#include "components/domino/DominoSpawnerComp.h"
#include "world/TriggerComponentSeams.h"

namespace pw {

// The makers ignore the record and number handed to them: DominoComp reads its delays from the
// unit's own record on entering, and the spawner reads its rectangle when its blocks are asked
// for.
void registerDominoComponents()
{
    TriggerComponentSeams::registerMaker("DominoComp", [](Unit* unit, const GameDataPtr&, int) {
        return attachComponent(unit, DominoComp::create());
    });
    TriggerComponentSeams::registerMaker("DominoSpawnerComp", [](Unit* unit, const GameDataPtr&, int) {
        return attachComponent(unit, DominoSpawnerComp::create());
    });
}

} // namespace pw
