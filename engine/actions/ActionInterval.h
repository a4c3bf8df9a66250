// Actions that take time: each step adds dt to the elapsed time (kept in double)
// and applies the progress min(1, elapsed / duration). The action is done on the
// first step at which elapsed >= duration - Scheduler::kTimeEpsilon, and that
// step applies progress exactly 1. DelayTime, the plain wait, lives here too.
#pragma once

#include "engine/actions/Action.h"

namespace pw {

class ActionInterval : public FiniteTimeAction {
public:
    ActionInterval* clone() const override = 0;
    ActionInterval* reverse() const override;

    // Resets the elapsed time and the first-tick flag.
    void startWithTarget(Node* target) override;
    void advance(double dt) override;
    bool isDone() const override;

    double getElapsed() const { return _elapsed; }
    // True until the first step after the start.
    bool isFirstTick() const { return _firstTick; }
    // The progress the current elapsed time stands for; exactly 1 once done.
    float getProgress() const;

protected:
    explicit ActionInterval(double duration) : FiniteTimeAction(duration) {}
    // For subclasses that jump in time (a frame animation set to a given frame,
    // or rewound to play again).
    void setElapsed(double elapsed) { _elapsed = elapsed; }
    void setFirstTick(bool firstTick) { _firstTick = firstTick; }

private:
    double _elapsed = 0.0;
    bool _firstTick = true;
};

class DelayTime : public ActionInterval {
public:
    static DelayTime* create(float duration);
    DelayTime* clone() const override;
    DelayTime* reverse() const override;

protected:
    explicit DelayTime(double duration) : ActionInterval(duration) {}
};

} // namespace pw
