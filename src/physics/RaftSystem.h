// A world's registry of its rafts: each raft joins on entering and leaves on
// exit. It does nothing per frame; other parts of the game ask it which rafts
// the world has.
#pragma once

#include <vector>

#include "framework/Comp.h"

namespace pw {

class RaftComp;
class World;

// A plain component: the world's container owns and deletes it.
class RaftSystem : public Comp<World> {
    PW_COMP_RTTI(Comp<World>)

public:
    static RaftSystem* create();
    ~RaftSystem() override;

    // Binds itself to its world (World::getRaftSystem) and unbinds on leaving.
    void onCompEnter() override;
    void onCompExit() override;

    // Appends (a raft added twice is listed twice); not owned.
    void addRaft(RaftComp* raft);
    // Every entry equal to it.
    void removeRaft(RaftComp* raft);
    const std::vector<RaftComp*>& getRafts() const { return _rafts; }

private:
    RaftSystem() = default;

    std::vector<RaftComp*> _rafts;
};

} // namespace pw
