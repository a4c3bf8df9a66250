// The integer-state machine: transition order, deferred and no-repeat requests,
// the state timer, and transitions asked for from inside the state callbacks.
#include <gtest/gtest.h>

#include <ostream>

#include <string>
#include <vector>

#include "framework/FSM.h"

using pw::FSM;

namespace {

using Log = std::vector<std::string>;

// The tests send requests to a machine and compare the exact list of callbacks it ran, together
// with the current and previous names and the timer. LoggedMachine registers its states so that
// they all write to one log, which makes the order across states visible. A table runs the request
// methods from one common starting point, and separate tests cover chains of requests, callbacks
// that ask for transitions and states added late. Unknown is not registered by LoggedMachine, so
// it serves as a target that can't be found.
enum State { Idle = 0, Move = 1, Jump = 2, Fall = 3, Push = 4, Unknown = 77 };

// Idle, Move, Jump, Fall and Push, each logging its callbacks as "enter 1" etc.
struct LoggedMachine {
    LoggedMachine()
    {
        for (int state : {Idle, Move, Jump, Fall, Push}) addLogged(state);
    }
    void addLogged(int state)
    {
        const std::string n = std::to_string(state);
        // The text is captured by value because the callbacks outlive this call. The log is
        // reached through this, so a copied or moved LoggedMachine would still write to the first
        // one's log.
        fsm.addState(state, [this, n] { log.push_back("enter " + n); },
                     [this, n](float) { log.push_back("update " + n); }, [this, n] { log.push_back("exit " + n); });
    }
    FSM fsm;
    Log log;
};

} // namespace

TEST(FSM, FirstTransitionHasNoPreviousAndTheTimerCountsFromZero)
{
    LoggedMachine m;
    // Registering states doesn't enter one; -1 is the name reported while there is no state.
    EXPECT_EQ(m.fsm.getCurrentStateName(), -1);
    m.fsm.update(0.5f); // no state: only the timer moves
    m.fsm.translateToState(Idle);
    EXPECT_EQ(m.fsm.getPreviousStateName(), -1);
    // The 0.5 s counted before any state existed is dropped: entering Idle starts the timer at 0.
    EXPECT_EQ(m.fsm.getStateLastTime(), 0.0f);
    m.fsm.update(0.25f);
    m.fsm.update(0.25f);
    // 0.25 and 0.5 are exact in binary, so plain float equality holds.
    EXPECT_EQ(m.fsm.getStateLastTime(), 0.5f);
    m.fsm.translateToState(Move);
    EXPECT_EQ(m.fsm.getPreviousStateName(), Idle);
    EXPECT_EQ(m.fsm.getCurrentStateName(), Move);
    EXPECT_EQ(m.log, (Log{"enter 0", "update 0", "update 0", "exit 0", "enter 1"}));
}

// From Move (timer at 1 s), one request; the callbacks it runs and the timer after.
struct RequestCase {
    const char* name;
    // A pointer to member lets one test body call whichever request method the row names.
    void (FSM::*request)(int);
    int target;
    // Runs one 0.25 s update after the request, which is the moment a deferred request is carried
    // out.
    bool thenUpdate;
    Log log;
    int current;
    // It stays at the 1 s from the setup unless a transition restarts it, plus 0.25 if the update
    // runs. So NextUpdateNoRepeatSame ends at 1.25, while UnknownLeavesNoState restarts even
    // without a new state and ends at 0.25.
    float timer;
};

// By name: printing the raw bytes would read the struct's padding.
void PrintTo(const RequestCase& c, std::ostream* out)
{
    *out << c.name;
}

class FSMRequest : public ::testing::TestWithParam<RequestCase> {};

TEST_P(FSMRequest, RunsTheExpectedCallbacks)
{
    const RequestCase& c = GetParam();
    LoggedMachine m;
    m.fsm.translateToState(Move);
    m.fsm.update(1.0f);
    // Drops "enter 1" and "update 1" from the setup, leaving only what the request itself causes.
    m.log.clear();
    (m.fsm.*c.request)(c.target);
    if (c.thenUpdate) m.fsm.update(0.25f);
    EXPECT_EQ(m.log, c.log);
    EXPECT_EQ(m.fsm.getCurrentStateName(), c.current);
    EXPECT_EQ(m.fsm.getStateLastTime(), c.timer);
}

// The last argument turns each row's name into a test name, so names must be unique and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, FSMRequest,
    ::testing::Values(
        RequestCase{"RepeatReenters", &FSM::translateToState, Move, false, {"exit 1", "enter 1"}, Move, 0.0f},
        RequestCase{"NoRepeatSameStaysPut", &FSM::translateToStateNoRepeat, Move, false, {}, Move, 1.0f},
        RequestCase{"NoRepeatOther", &FSM::translateToStateNoRepeat, Jump, false, {"exit 1", "enter 2"}, Jump, 0.0f},
        RequestCase{"NextUpdateWaits", &FSM::translateToStateNextUpdate, Jump, false, {}, Move, 1.0f},
        RequestCase{"NextUpdateRunsFirstInUpdate", &FSM::translateToStateNextUpdate, Jump, true,
                    {"exit 1", "enter 2", "update 2"}, Jump, 0.25f},
        RequestCase{"NextUpdateSameReenters", &FSM::translateToStateNextUpdate, Move, true,
                    {"exit 1", "enter 1", "update 1"}, Move, 0.25f},
        RequestCase{"NextUpdateNoRepeatSame", &FSM::translateToStateNextUpdateNoRepeat, Move, true, {"update 1"},
                    Move, 1.25f},
        RequestCase{"UnknownLeavesNoState", &FSM::translateToState, Unknown, true, {"exit 1"}, -1, 0.25f}),
    [](const ::testing::TestParamInfo<RequestCase>& caseInfo) { return std::string(caseInfo.param.name); });

TEST(FSM, LaterNextUpdateRequestReplacesTheEarlier)
{
    LoggedMachine m;
    m.fsm.translateToState(Idle);
    m.log.clear();
    m.fsm.translateToStateNextUpdate(Fall);
    // One request is kept at a time: Fall is overwritten before the update and never entered,
    // which is why the previous state below is still Idle.
    m.fsm.translateToStateNextUpdate(Push);
    m.fsm.update(0.1f);
    EXPECT_EQ(m.log, (Log{"exit 0", "enter 4", "update 4"}));
    EXPECT_EQ(m.fsm.getPreviousStateName(), Idle);
}

TEST(FSM, TransitionsFromInsideCallbacks)
{
    FSM fsm;
    Log log;
    // Jump's enter bounces straight to Fall; Fall's update lands on Idle; Idle's exit
    // asks for Move, which waits for the next update rather than re-exiting Idle.
    fsm.addState(Idle, nullptr, nullptr, [&] {
        log.push_back("exit idle");
        fsm.translateToState(Move);
    });
    fsm.addState(Move, [&] { log.push_back("enter move"); }, nullptr, nullptr);
    fsm.addState(Jump, [&] {
        log.push_back("enter jump");
        fsm.translateToState(Fall);
        // The nested transition has finished by now, so "exit jump" and "enter fall" stand before
        // this entry in the log, although Jump's enter hasn't returned yet.
        log.push_back("jump enter done");
    }, nullptr, [&] { log.push_back("exit jump"); });
    fsm.addState(Fall, [&] { log.push_back("enter fall"); }, [&](float) {
        log.push_back("update fall");
        fsm.translateToState(Idle);
    }, [&] { log.push_back("exit fall"); });

    fsm.translateToState(Jump);
    EXPECT_EQ(fsm.getCurrentStateName(), Fall);
    EXPECT_EQ(fsm.getPreviousStateName(), Jump);
    fsm.update(0.1f);
    EXPECT_EQ(fsm.getCurrentStateName(), Idle);
    fsm.translateToState(Jump);
    EXPECT_EQ(fsm.getCurrentStateName(), Fall);
    // Leaving Idle queued Move, but the transition to Jump went on and bounced to Fall. The queued
    // request outlives both transitions.
    EXPECT_EQ(fsm.getNextState(), Move);
    // The queued Move is taken before the current state updates, so Fall is left without a second
    // "update fall".
    fsm.update(0.1f);
    EXPECT_EQ(log, (Log{"enter jump", "exit jump", "enter fall", "jump enter done", "update fall", "exit fall",
                        "exit idle", "enter jump", "exit jump", "enter fall", "jump enter done", "exit fall",
                        "enter move"}));
    EXPECT_EQ(fsm.getCurrentStateName(), Move);
}

TEST(FSM, AddingTheCurrentStatesNameExitsItAndLaterStatesKeepItValid)
{
    LoggedMachine m;
    m.fsm.translateToState(Jump);
    m.log.clear();
    // Adding the name of the current state runs that state's exit once, yet the state stays
    // current and still gets its update.
    m.addLogged(Jump); // duplicate: the first Jump stays the one found
    // Adding 190 more states makes the machine's storage grow. The current state must stay
    // reachable through that, as the following update shows.
    for (int state = 10; state < 200; ++state) m.fsm.addState(state);
    m.fsm.update(0.1f);
    EXPECT_EQ(m.log, (Log{"exit 2", "update 2"}));
    EXPECT_EQ(m.fsm.getCurrentStateName(), Jump);
    m.fsm.translateToState(150);
    EXPECT_EQ(m.fsm.getCurrentStateName(), 150);
    EXPECT_EQ(m.fsm.getPreviousStateName(), Jump);
}
