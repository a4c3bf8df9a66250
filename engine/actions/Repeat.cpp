/*
 * Plays one retained inner action over and over by turning the total time so far into a place
 * within the current repetition. In Repeat, advance() and update() both end in seekTo(), which
 * hands the inner action only the time it has not yet had; RepeatForever does the same inside
 * step(). Both need startWithTarget() first, since it resets the counters and starts the inner
 * action. The run id is compared after each inner advance, because a callback there can stop or
 * restart the repeat.
 */
#include "engine/actions/Repeat.h"

#include <algorithm>
#include <string>

#include "engine/base/Log.h"
#include "engine/core/Scheduler.h"

namespace pw {

// ---- a counted repeat ------------------------------------------------------------------

Repeat* Repeat::create(FiniteTimeAction* action, unsigned times)
{
    if (!action) {
        logWarning("Repeat::create: null action");
        return nullptr;
    }
    if (action->getDuration() <= Scheduler::kTimeEpsilon && times > kMaxInstantRepeats) {
        logWarning("Repeat::create: an action of no length repeated " + std::to_string(times) +
                   " times; capped at " + std::to_string(kMaxInstantRepeats));
        times = kMaxInstantRepeats;
    }
    return autoreleased(new Repeat(action, times));
}

Repeat::Repeat(FiniteTimeAction* action, unsigned times)
    : ActionInterval(static_cast<double>(times) * action->getDuration()), _inner(action), _times(times)
{
    _inner->retain();
}

Repeat::~Repeat()
{
    _inner->release();
}

Repeat* Repeat::clone() const
{
    return finishClone(new Repeat(_inner->clone(), _times));
}

Repeat* Repeat::reverse() const
{
    FiniteTimeAction* back = _inner->reverse();
    // An inner action without a reverse makes the whole repeat irreversible, so callers have to
    // expect null.
    return back ? autoreleased(new Repeat(back, _times)) : nullptr;
}

void Repeat::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    _completed = 0;
    _innerTime = 0.0;
    _innerRunning = false;
    // With zero times the inner action is not started, and _innerRunning stays false so that
    // seekTo() and stop() leave it alone.
    if (target && _times > 0) {
        _inner->startWithTarget(target);
        _innerRunning = true;
    }
}

void Repeat::stop()
{
    if (_innerRunning) {
        // Cleared before the call, so that a stop() coming back in from the inner action's own
        // stop does not stop it twice.
        _innerRunning = false;
        _inner->stop();
    }
    ActionInterval::stop();
}

void Repeat::advance(double dt)
{
    setFirstTick(false);
    setElapsed(getElapsed() + dt);
    // Once done by the epsilon, make sure the last repetition is reached too.
    seekTo(isDone() ? std::max(getElapsed(), getDuration()) : getElapsed());
}

void Repeat::update(float progress)
{
    seekTo(static_cast<double>(progress) * getDuration());
}

void Repeat::seekTo(double time)
{
    const std::uint64_t run = getRunId();
    const double length = _inner->getDuration();
    // Example: length 2, times 3, a jump from 0 to 5. Two passes give the inner action 2 each and
    // raise _completed to 2; the third repetition starts at 4, so it gets 1 and the loop returns.
    while (_completed < _times && _innerRunning && isSameRun(run)) {
        // Boundaries come from the count, not from summed steps, so they never drift.
        const double start = static_cast<double>(_completed) * length;
        const bool reached = time >= start + length - Scheduler::kTimeEpsilon;
        const double local = reached ? length : time - start;
        const double delta = local - _innerTime;
        _innerTime = local;
        _inner->advance(delta);
        if (!reached || !isSameRun(run)) return;
        _innerRunning = false;
        _inner->stop();
        ++_completed;
        if (_completed < _times) {
            _inner->startWithTarget(getTarget());
            _innerRunning = true;
            _innerTime = 0.0;
        }
    }
}

// ---- for ever ----------------------------------------------------------------------

RepeatForever* RepeatForever::create(ActionInterval* action)
{
    if (!action) {
        logWarning("RepeatForever::create: null action");
        return nullptr;
    }
    return autoreleased(new RepeatForever(action));
}

RepeatForever::RepeatForever(ActionInterval* action) : _inner(action)
{
    _inner->retain();
}

RepeatForever::~RepeatForever()
{
    _inner->release();
}

RepeatForever* RepeatForever::clone() const
{
    return finishClone(new RepeatForever(_inner->clone()));
}

RepeatForever* RepeatForever::reverse() const
{
    ActionInterval* back = _inner->reverse();
    return back ? autoreleased(new RepeatForever(back)) : nullptr;
}

void RepeatForever::startWithTarget(Node* target)
{
    Action::startWithTarget(target);
    _elapsed = 0.0;
    _completed = 0;
    _innerTime = 0.0;
    if (target) _inner->startWithTarget(target);
}

void RepeatForever::stop()
{
    // There is no flag for this here; the inner action itself is asked, so one that was not
    // started is not stopped.
    if (_inner->isRunning()) _inner->stop();
    Action::stop();
}

void RepeatForever::step(float dt)
{
    const std::uint64_t run = getRunId();
    if (!isSameRun(run)) return;
    _elapsed += static_cast<double>(dt);
    const double length = _inner->getDuration();
    // With length 0.5, a first step of 1.2 gives two full passes of 0.5 and then 0.2 of the third.
    while (isSameRun(run)) {
        const double start = static_cast<double>(_completed) * length;
        const bool reached = _elapsed >= start + length - Scheduler::kTimeEpsilon;
        const double local = reached ? length : _elapsed - start;
        const double delta = local - _innerTime;
        _innerTime = local;
        _inner->advance(delta);
        if (!reached || !isSameRun(run)) return;
        _inner->stop();
        ++_completed;
        _inner->startWithTarget(getTarget());
        _innerTime = 0.0;
        // With no length the next boundary is already reached, so without this return the loop
        // would go on within the same step.
        if (length <= Scheduler::kTimeEpsilon) return;
    }
}

} // namespace pw
