/*
 * Supplies the default life of an action: starting records the target and opens a new run,
 * stopping clears the target, and a finite action's float step is widened to double for advance.
 */
#include "engine/actions/Action.h"

namespace pw {

Action* Action::reverse() const
{
    return nullptr;
}

void Action::startWithTarget(Node* target)
{
    _target = target;
    _originalTarget = target;
    // Restarting on the same target still changes the id, so isSameRun rejects the earlier run.
    ++_runId;
}

void Action::stop()
{
    _target = nullptr;
}

void Action::step(float) {}

void Action::update(float) {}

bool Action::isDone() const
{
    return true;
}

// ---- finite actions ------------------------------------------------------------

FiniteTimeAction::FiniteTimeAction(double duration)
{
    setDuration(duration);
}

void FiniteTimeAction::setDuration(double duration)
{
    // Negative and NaN lengths read as "no time at all".
    _duration = duration > 0.0 ? duration : 0.0;
}

FiniteTimeAction* FiniteTimeAction::reverse() const
{
    return nullptr;
}

void FiniteTimeAction::step(float dt)
{
    advance(static_cast<double>(dt));
}

} // namespace pw
