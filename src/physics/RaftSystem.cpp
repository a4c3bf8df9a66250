// The rafts of a world, in the order they joined.
#include "physics/RaftSystem.h"

#include <algorithm>

#include "world/World.h"

namespace pw {

RaftSystem* RaftSystem::create()
{
    return new RaftSystem();
}

RaftSystem::~RaftSystem() = default;

void RaftSystem::onCompEnter()
{
    if (World* world = getOwner()) world->bindRaftSystem(this);
}

void RaftSystem::onCompExit()
{
    if (World* world = getOwner()) {
        // The world's pointer is cleared only while it still names this registry, so another one
        // bound since then stays bound.
        if (world->getRaftSystem() == this) world->bindRaftSystem(nullptr);
    }
    _rafts.clear();
}

void RaftSystem::addRaft(RaftComp* raft)
{
    if (raft) _rafts.push_back(raft);
}

void RaftSystem::removeRaft(RaftComp* raft)
{
    // Compares pointers only; the others keep their order, and a raft not listed changes nothing.
    std::erase(_rafts, raft);
}

} // namespace pw
