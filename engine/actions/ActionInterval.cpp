/*
 * Turns elapsed seconds into progress: advance adds the time, then passes update the value from
 * getProgress, which asks isDone before dividing.
 */
#include "engine/actions/ActionInterval.h"

#include <algorithm>

#include "engine/core/Scheduler.h"

namespace pw {

ActionInterval* ActionInterval::reverse() const
{
    return nullptr;
}

void ActionInterval::startWithTarget(Node* target)
{
    FiniteTimeAction::startWithTarget(target);
    _elapsed = 0.0;
    _firstTick = true;
}

void ActionInterval::advance(double dt)
{
    // Cleared before getProgress runs, because isDone is false while it is set: a zero-length
    // action would otherwise get update(0) instead of update(1).
    _firstTick = false;
    _elapsed += dt;
    update(getProgress());
}

bool ActionInterval::isDone() const
{
    // A zero-length action is not done before its first step: it still owes its update(1).
    return !_firstTick && _elapsed >= getDuration() - Scheduler::kTimeEpsilon;
}

float ActionInterval::getProgress() const
{
    // Within the epsilon of the end the quotient could still fall just short of 1.
    if (isDone()) return 1.0f;
    double duration = getDuration();
    if (duration <= 0.0) return 0.0f;
    return static_cast<float>(std::min(1.0, _elapsed / duration));
}

// ---- waiting ---------------------------------------------------------------------

DelayTime* DelayTime::create(float duration)
{
    return autoreleased(new DelayTime(duration));
}

DelayTime* DelayTime::clone() const
{
    return finishClone(new DelayTime(getDuration()));
}

DelayTime* DelayTime::reverse() const
{
    return clone();
}

} // namespace pw
