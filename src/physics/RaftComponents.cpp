// The raft's maker, found by class name by the raft recipe.
#include "physics/RaftComponents.h"

#include "physics/RaftComp.h"
#include "world/TriggerComponentSeams.h"

namespace pw {

void registerRaftComponents()
{
    TriggerComponentSeams::registerMaker("RaftComp", [](Unit* unit, const GameDataPtr& data, int) -> CompBase* {
        RaftComp* raft = RaftComp::create(data);
        if (!unit || !raft) {
            delete raft;
            return nullptr;
        }
        unit->addComp(raft);
        return raft;
    });
}

} // namespace pw
