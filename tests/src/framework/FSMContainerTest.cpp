// The state-machine mix-in: its stateTime restarts only when the state changes.
#include <gtest/gtest.h>

#include "framework/FSMContainer.h"

namespace {

// A raft adds dt to its own stateTime before updating its machine, while an exit counter on Idle
// shows whether a transition really ran. The test asks for the current state, then for another
// one, and compares both values.
enum class RaftState { Idle = 0, Moving = 1 };

struct TestRaft : pw::FSMContainer<RaftState> {
    TestRaft()
    {
        _fsm->addState(static_cast<int>(RaftState::Idle), nullptr, nullptr, [this] { ++idleExits; });
        _fsm->addState(static_cast<int>(RaftState::Moving));
    }
    void onCompUpdate(float dt)
    {
        _stateTime += dt;
        _fsm->update(dt);
    }
    int idleExits = 0;
};

} // namespace

TEST(FSMContainer, TranslateToNoRepeatResetsTheTimerOnlyOnAChange)
{
    TestRaft raft;
    raft.translateToNoRepeat(RaftState::Idle);
    raft.onCompUpdate(0.5f);
    raft.translateToNoRepeat(RaftState::Idle);
    // The second request for Idle left the 0.5 alone; a re-entry would have given 0 here and one
    // idle exit below.
    EXPECT_EQ(raft.getStateTime(), 0.5f);
    EXPECT_EQ(raft.idleExits, 0);

    raft.translateToNoRepeat(RaftState::Moving);
    EXPECT_EQ(raft.getStateTime(), 0.0f);
    EXPECT_EQ(raft.idleExits, 1);
    EXPECT_EQ(raft.getFSM()->getCurrentStateName(), static_cast<int>(RaftState::Moving));
}
