/*
 * Runs its retained children in turn by mapping the sequence's time onto one current child.
 * advance() and update() both end in seekTo(), which starts, feeds and stops children until the
 * time is used up; _current, _currentStarted and _currentTime keep the place between calls.
 * startWithTarget() must come first, as it resets that place. Within a run _current only moves
 * forward, so finished children are not played again.
 */
#include "engine/actions/Sequence.h"

#include "engine/actions/ActionList.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/core/Scheduler.h"

namespace pw {
namespace {

double totalDuration(const std::vector<FiniteTimeAction*>& actions)
{
    double total = 0.0;
    for (const FiniteTimeAction* action : actions) total += action->getDuration();
    return total;
}

} // namespace

Sequence* Sequence::create(const std::vector<FiniteTimeAction*>& actions)
{
    return autoreleased(new Sequence(keepActions(actions, "Sequence")));
}

Sequence::Sequence(std::vector<FiniteTimeAction*> actions)
    : ActionInterval(totalDuration(actions)), _actions(std::move(actions))
{
    // Adds in the same order as totalDuration(), so the last end is the same sum as the duration.
    // Lengths 1, 0 and 2 give ends 1, 1 and 3.
    double end = 0.0;
    _ends.reserve(_actions.size());
    for (FiniteTimeAction* action : _actions) {
        action->retain();
        end += action->getDuration();
        _ends.push_back(end);
    }
}

Sequence::~Sequence()
{
    for (FiniteTimeAction* action : _actions) action->release();
}

Sequence* Sequence::clone() const
{
    return finishClone(new Sequence(cloneActions(_actions)));
}

Sequence* Sequence::reverse() const
{
    std::vector<FiniteTimeAction*> reversed;
    reversed.reserve(_actions.size());
    for (auto it = _actions.rbegin(); it != _actions.rend(); ++it) {
        FiniteTimeAction* back = (*it)->reverse();
        if (!back) return nullptr; // the reverses made so far are autoreleased
        reversed.push_back(back);
    }
    return autoreleased(new Sequence(std::move(reversed)));
}

void Sequence::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    _current = 0;
    _currentTime = 0.0;
    _currentStarted = false;
    if (!_actions.empty() && target) {
        _actions.front()->startWithTarget(target);
        _currentStarted = true;
    }
}

void Sequence::stop()
{
    // Children run one at a time, so stopping the current one is enough.
    if (_currentStarted && _current < _actions.size()) _actions[_current]->stop();
    _currentStarted = false;
    ActionInterval::stop();
}

void Sequence::advance(double dt)
{
    setFirstTick(false);
    setElapsed(getElapsed() + dt);
    seekTo(getElapsed());
}

void Sequence::update(float progress)
{
    seekTo(static_cast<double>(progress) * getDuration());
}

void Sequence::seekTo(double time)
{
    const std::uint64_t run = getRunId();
    // With lengths 1, 0 and 2, a first step of 2.5 gives the children 1, 0 and 1.5 in this one
    // loop.
    while (_current < _actions.size() && isSameRun(run)) {
        FiniteTimeAction* child = _actions[_current];
        if (!_currentStarted) {
            // Started only now, so that it reads the node as the earlier children left it, for
            // example the position a MoveBy starts from.
            child->startWithTarget(getTarget());
            _currentStarted = true;
            _currentTime = 0.0;
        }
        const double start = _current == 0 ? 0.0 : _ends[_current - 1];
        const bool reached = time >= _ends[_current] - Scheduler::kTimeEpsilon;
        // A reached child gets exactly its own length, so it ends on progress 1.
        const double local = reached ? child->getDuration() : time - start;
        const double delta = local - _currentTime;
        _currentTime = local;
        child->advance(delta);
        // A callback in the child may have stopped (or restarted) this sequence.
        if (!reached || !isSameRun(run)) return;
        child->stop();
        _currentStarted = false;
        ++_current;
    }
}

} // namespace pw
