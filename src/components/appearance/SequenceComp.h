// One step of a relay: a unit that begins when SequenceEvent (its id, 0) goes
// round the universe, lasts its delay, runs its end action (by default it
// finishes), and on finishing starts the next id and leaves. Story props give
// the step its content by replacing the end action.
#pragma once

#include <functional>

#include "data/GameData.h"
#include "framework/Comp.h"
#include "world/Unit.h"

namespace pw {

class SequenceComp : public Comp<Unit> {
    PW_COMP_RTTI(Comp<Unit>)

public:
    // "auxID" (0), "nextID" (auxID + 1), "delay" (seconds, 0).
    static SequenceComp* create(const GameDataPtr& data);
    bool init(const GameDataPtr& data);
    ~SequenceComp() override;

    // Listens to SequenceEvent on the universe (before its other listeners).
    void onCompEnter() override;
    void onCompExit() override;

    // Starts this step from outside: posts (auxID, 0) unless it runs already.
    void begin();
    // Ends this step: posts (auxID, 1) while it runs.
    void finish();
    void onBegin();
    void onFinish();

    // Replaces what runs once the delay is over; it must call finish() when
    // its content is over. An empty action restores the default.
    void setEndAction(std::function<void()> action);
    // While the delay still runs: ends it now and runs the end action.
    void skipDelay();

    int getAuxID() const { return _auxID; }
    int getNextID() const { return _nextID; }
    float getDelayTime() const { return _delayTime; }
    bool getRunning() const { return _running; }
    bool getWaiting() const { return _waiting; }

protected:
    SequenceComp() = default;

private:
    void runEndAction();
    void unsubscribe();

    int _auxID = 0;
    int _nextID = 1;
    float _delayTime = 0.0f;
    bool _running = false;
    bool _waiting = false;
    bool _subscribed = false;
    std::function<void()> _endAction;
};

} // namespace pw
