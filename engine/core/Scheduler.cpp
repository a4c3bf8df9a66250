/*
 * Keeps two lists, per-frame updates and keyed timers, and steps them from update(). While a step
 * runs, nothing is inserted into or erased from those lists: new entries wait in the pending
 * lists, cancelled ones are only flagged as removed, and both are settled when the step ends. This
 * is what lets callbacks schedule and unschedule during the step. Pausing is stored per target,
 * apart from the entries, so it covers a target's update and its timers together. Only the
 * main-thread queue is guarded by a mutex.
 */
#include "engine/core/Scheduler.h"

#include <algorithm>

namespace pw {

// ---- per-frame updates -----------------------------------------------------------

void Scheduler::scheduleUpdate(const void* target, int priority, bool paused, UpdateFunction callback)
{
    // The old entry is flagged before the new one is stored; done afterwards, this would cancel
    // the new entry as well.
    unscheduleUpdate(target);
    // Marks the whole target, so its existing timers stop too; passing false does not lift an
    // earlier pause.
    if (paused) _pausedTargets[target] = true;
    UpdateEntry entry{target, priority, _sequence++, std::move(callback), false};
    if (_inUpdate) {
        _pendingUpdates.push_back(std::move(entry));
        return;
    }
    // A new entry goes behind its equals: with priorities 0, 0, 5 in the list, another 0 lands at
    // index 2.
    auto pos = std::upper_bound(_updates.begin(), _updates.end(), entry,
                                [](const UpdateEntry& a, const UpdateEntry& b) {
                                    return a.priority != b.priority ? a.priority < b.priority
                                                                    : a.sequence < b.sequence;
                                });
    _updates.insert(pos, std::move(entry));
}

void Scheduler::unscheduleUpdate(const void* target)
{
    auto drop = [&](std::vector<UpdateEntry>& list) {
        for (UpdateEntry& e : list) {
            if (e.target == target && !e.removed) {
                e.removed = true;
                _needsCompact = true;
            }
        }
    };
    drop(_updates);
    drop(_pendingUpdates);
    if (!_inUpdate) compact();
}

bool Scheduler::isUpdateScheduled(const void* target) const
{
    auto live = [&](const std::vector<UpdateEntry>& list) {
        return std::any_of(list.begin(), list.end(),
                           [&](const UpdateEntry& e) { return e.target == target && !e.removed; });
    };
    return live(_updates) || live(_pendingUpdates);
}

// ---- timers ------------------------------------------------------------------------

void Scheduler::schedule(UpdateFunction callback, const void* target, float interval, unsigned repeat,
                         float delay, bool paused, const std::string& key)
{
    unschedule(key, target);
    if (paused) _pausedTargets.try_emplace(target, true);
    double period = std::max(0.0, static_cast<double>(interval));
    // Delay 2 with interval 0.5 gives calls at 2, 2.5 and 3 seconds; delay 0 gives 0.5, 1 and 1.5.
    double firstDue = delay > 0.0f ? static_cast<double>(delay) : period;
    TimerEntry timer{target, key, std::move(callback), period, 0.0, firstDue, 0.0, repeat, 0, false};
    if (_inUpdate) {
        _pendingTimers.push_back(std::move(timer));
    } else {
        _timers.push_back(std::move(timer));
    }
}

void Scheduler::schedule(UpdateFunction callback, const void* target, float interval, bool paused,
                         const std::string& key)
{
    schedule(std::move(callback), target, interval, kRepeatForever, 0.0f, paused, key);
}

void Scheduler::scheduleOnce(UpdateFunction callback, const void* target, float delay, const std::string& key)
{
    // Repeat 0 makes the first call the last. With delay 0 the due time is 0 too, so the call
    // comes in the first step that reaches the timer unpaused.
    schedule(std::move(callback), target, 0.0f, 0, delay, false, key);
}

void Scheduler::unschedule(const std::string& key, const void* target)
{
    auto drop = [&](std::vector<TimerEntry>& list) {
        for (TimerEntry& t : list) {
            if (t.target == target && !t.removed && t.key == key) {
                t.removed = true;
                _needsCompact = true;
            }
        }
    };
    drop(_timers);
    drop(_pendingTimers);
    if (!_inUpdate) compact();
}

bool Scheduler::isScheduled(const std::string& key, const void* target) const
{
    auto live = [&](const std::vector<TimerEntry>& list) {
        return std::any_of(list.begin(), list.end(), [&](const TimerEntry& t) {
            return t.target == target && !t.removed && t.key == key;
        });
    };
    return live(_timers) || live(_pendingTimers);
}

void Scheduler::unscheduleAllForTarget(const void* target)
{
    unscheduleUpdate(target);
    for (auto* list : {&_timers, &_pendingTimers}) {
        for (TimerEntry& t : *list) {
            if (t.target == target && !t.removed) {
                t.removed = true;
                _needsCompact = true;
            }
        }
    }
    // Forgets the pause as well, so later schedules for this address don't inherit it;
    // unscheduleUpdate and unschedule leave it in place.
    _pausedTargets.erase(target);
    if (!_inUpdate) compact();
}

void Scheduler::unscheduleAll()
{
    for (UpdateEntry& e : _updates) e.removed = true;
    for (UpdateEntry& e : _pendingUpdates) e.removed = true;
    for (TimerEntry& t : _timers) t.removed = true;
    for (TimerEntry& t : _pendingTimers) t.removed = true;
    _pausedTargets.clear();
    _needsCompact = true;
    if (!_inUpdate) compact();
}

// ---- queued calls --------------------------------------------------------------------

void Scheduler::performNextFrame(std::function<void()> callback)
{
    _nextFrame.push_back(std::move(callback));
}

void Scheduler::runOnMainThread(std::function<void()> callback)
{
    std::lock_guard<std::mutex> lock(_mainThreadMutex);
    _mainThreadQueue.push_back(std::move(callback));
}

// ---- pausing ----------------------------------------------------------------------------

void Scheduler::pauseTarget(const void* target)
{
    _pausedTargets[target] = true;
}

void Scheduler::resumeTarget(const void* target)
{
    _pausedTargets.erase(target);
}

bool Scheduler::isTargetPaused(const void* target) const
{
    return isPaused(target);
}

bool Scheduler::isPaused(const void* target) const
{
    return !_pausedTargets.empty() && _pausedTargets.count(target) != 0;
}

// ---- the step -------------------------------------------------------------------------

void Scheduler::update(float dt)
{
    dt *= _timeScale;
    // Set before the queued calls, so whatever they schedule is also held back and first runs in a
    // later step.
    _inUpdate = true;
    runMainThreadQueue();
    runNextFrameCalls();
    runUpdates(dt);
    runTimers(dt);
    // Insertion has to wait until both loops are over: it could shift indices or reallocate the
    // vector under the TimerEntry reference that stepTimer holds.
    _inUpdate = false;
    mergePending();
    compact();
}

void Scheduler::runMainThreadQueue()
{
    {
        std::lock_guard<std::mutex> lock(_mainThreadMutex);
        // Swapping keeps the lock short and leaves it released while the functions run, so one of
        // them may call runOnMainThread without deadlocking; what it posts waits for the next
        // step.
        _mainThreadRunning.swap(_mainThreadQueue);
    }
    for (auto& fn : _mainThreadRunning) fn();
    _mainThreadRunning.clear();
}

void Scheduler::runNextFrameCalls()
{
    // A call queued from inside one of these goes to the emptied _nextFrame, so it waits a step
    // instead of growing the list being walked.
    _nextFrameRunning.swap(_nextFrame);
    for (auto& fn : _nextFrameRunning) fn();
    _nextFrameRunning.clear();
}

void Scheduler::runUpdates(float dt)
{
    // Entries are only appended to the pending list during the step, so indices
    // into _updates stay valid while callbacks run.
    for (std::size_t i = 0; i < _updates.size(); ++i) {
        // Checked on reaching each entry, so an earlier callback in the same step can still cancel
        // or pause a later one.
        if (_updates[i].removed || isPaused(_updates[i].target)) continue;
        // Copy the callback: it may unschedule (and so overwrite) its own entry.
        UpdateFunction callback = _updates[i].callback;
        callback(dt);
    }
}

void Scheduler::runTimers(float dt)
{
    for (std::size_t i = 0; i < _timers.size(); ++i) {
        if (_timers[i].removed || isPaused(_timers[i].target)) continue;
        if (stepTimer(_timers[i], dt)) {
            _timers[i].removed = true;
            _needsCompact = true;
        }
    }
}

// Returns true when the timer has made its last call.
bool Scheduler::stepTimer(TimerEntry& timer, float dt)
{
    timer.elapsed += dt;
    timer.sinceLastCall += dt;
    // A long step catches up: with interval 0.5, a fresh repeating timer and dt 1.2, the loop
    // calls for due times 0.5 and 1.0, passing 1.2 and then 0, and leaves 1.5 as the next. Due
    // times advance by whole intervals, so a late step doesn't shift later calls.
    while (timer.elapsed + kTimeEpsilon >= timer.nextDue) {
        // A copy, because the callback may reschedule its own key and so replace this entry.
        UpdateFunction callback = timer.callback;
        float since = static_cast<float>(timer.sinceLastCall);
        timer.sinceLastCall = 0.0;
        ++timer.timesCalled;
        callback(since);
        if (timer.removed) return true; // unscheduled from inside its own call
        // With repeat 2, timesCalled must reach 3 before this holds.
        if (timer.repeat != kRepeatForever && timer.timesCalled > timer.repeat) return true;
        if (timer.interval <= 0.0) break; // an every-step timer calls once per step
        timer.nextDue += timer.interval;
    }
    return false;
}

void Scheduler::mergePending()
{
    for (UpdateEntry& entry : _pendingUpdates) {
        // Scheduled and cancelled within the same step, so it never enters the main list.
        if (entry.removed) continue;
        auto pos = std::upper_bound(_updates.begin(), _updates.end(), entry,
                                    [](const UpdateEntry& a, const UpdateEntry& b) {
                                        return a.priority != b.priority ? a.priority < b.priority
                                                                        : a.sequence < b.sequence;
                                    });
        _updates.insert(pos, std::move(entry));
    }
    _pendingUpdates.clear();
    for (TimerEntry& timer : _pendingTimers) {
        if (!timer.removed) _timers.push_back(std::move(timer));
    }
    _pendingTimers.clear();
}

void Scheduler::compact()
{
    if (!_needsCompact) return;
    std::erase_if(_updates, [](const UpdateEntry& e) { return e.removed; });
    std::erase_if(_timers, [](const TimerEntry& t) { return t.removed; });
    _needsCompact = false;
}

} // namespace pw
