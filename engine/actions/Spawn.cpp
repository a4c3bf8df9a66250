/*
 * Runs its retained children side by side, each measured from the spawn's own time zero. advance()
 * and update() both end in seekTo(), which uses _childTimes to work out how much time is new to a
 * child. _childRunning marks the children still to be stopped: seekTo() clears a mark when a child
 * ends, stop() clears the rest. Both lists match _actions index by index and are reset in
 * startWithTarget(), which must come first.
 */
#include "engine/actions/Spawn.h"

#include "engine/actions/ActionList.h"

#include <algorithm>

#include "engine/actions/Sequence.h"
#include "engine/base/Log.h"
#include "engine/core/Scheduler.h"

namespace pw {
namespace {

double longestDuration(const std::vector<FiniteTimeAction*>& actions)
{
    double longest = 0.0;
    for (const FiniteTimeAction* action : actions) longest = std::max(longest, action->getDuration());
    return longest;
}

} // namespace

Spawn* Spawn::create(const std::vector<FiniteTimeAction*>& actions)
{
    return autoreleased(new Spawn(keepActions(actions, "Spawn")));
}

// The base is set up first, so the durations are read before the list is moved away. The two side
// lists take their size from _actions, which is declared before them.
Spawn::Spawn(std::vector<FiniteTimeAction*> actions)
    : ActionInterval(longestDuration(actions)),
      _actions(std::move(actions)),
      _childTimes(_actions.size(), 0.0),
      _childRunning(_actions.size(), false)
{
    for (FiniteTimeAction* action : _actions) action->retain();
}

Spawn::~Spawn()
{
    for (FiniteTimeAction* action : _actions) action->release();
}

Spawn* Spawn::clone() const
{
    return finishClone(new Spawn(cloneActions(_actions)));
}

Spawn* Spawn::reverse() const
{
    const double total = getDuration();
    std::vector<FiniteTimeAction*> reversed;
    reversed.reserve(_actions.size());
    for (const FiniteTimeAction* action : _actions) {
        FiniteTimeAction* back = action->reverse();
        if (!back) return nullptr;
        // Played backwards, a shorter child starts late instead of ending early.
        const double wait = total - action->getDuration();
        // With a total of 3, a child of length 1 waits 2 and then plays its reverse, ending at 3
        // with the longest.
        if (wait > Scheduler::kTimeEpsilon) {
            back = Sequence::create(DelayTime::create(static_cast<float>(wait)), back);
        }
        reversed.push_back(back);
    }
    return autoreleased(new Spawn(std::move(reversed)));
}

void Spawn::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    std::fill(_childTimes.begin(), _childTimes.end(), 0.0);
    std::fill(_childRunning.begin(), _childRunning.end(), false);
    if (!target) return;
    for (std::size_t i = 0; i < _actions.size(); ++i) {
        _actions[i]->startWithTarget(target);
        _childRunning[i] = true;
    }
}

void Spawn::stop()
{
    for (std::size_t i = 0; i < _actions.size(); ++i) {
        if (_childRunning[i]) {
            _childRunning[i] = false;
            _actions[i]->stop();
        }
    }
    ActionInterval::stop();
}

void Spawn::advance(double dt)
{
    setFirstTick(false);
    setElapsed(getElapsed() + dt);
    seekTo(getElapsed());
}

void Spawn::update(float progress)
{
    seekTo(static_cast<double>(progress) * getDuration());
}

void Spawn::seekTo(double time)
{
    const std::uint64_t run = getRunId();
    for (std::size_t i = 0; i < _actions.size() && isSameRun(run); ++i) {
        if (!_childRunning[i]) continue;
        FiniteTimeAction* child = _actions[i];
        const double duration = child->getDuration();
        const bool reached = time >= duration - Scheduler::kTimeEpsilon;
        // A child of length 1 seen at times 0.6 and 1.4 gets 0.6 and then 0.4, not 0.8.
        const double local = reached ? duration : time;
        const double delta = local - _childTimes[i];
        _childTimes[i] = local;
        child->advance(delta);
        // If a callback stopped the spawn, stop() has already dealt with this child; after a
        // restart the mark belongs to the new run.
        if (reached && isSameRun(run)) {
            _childRunning[i] = false;
            child->stop();
        }
    }
}

} // namespace pw
