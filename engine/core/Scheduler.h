// The per-frame clock of the engine. Each step runs, in this order: functions
// posted to the main thread (in posting order), calls queued for "next frame",
// per-frame updates by priority (lower first; equal priorities in the order they
// were scheduled; the action manager at kPriorityActions, so actions step before
// every update), then keyed timers in the order they were scheduled.
// Targets are any object's address, not only nodes. Main thread only, except
// runOnMainThread, which any thread may call.
#pragma once

#include <climits>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace pw {

class Scheduler {
public:
    using UpdateFunction = std::function<void(float)>;
    static constexpr int kPriorityActions = INT_MIN;
    static constexpr unsigned kRepeatForever = UINT_MAX - 1;
    // Timers fire when their accumulated time is within this of the due time, so
    // that 1/60 s steps reach whole seconds exactly.
    static constexpr double kTimeEpsilon = 1e-6;

    Scheduler() = default;
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // One update per target; scheduling again replaces it (and its priority).
    void scheduleUpdate(const void* target, int priority, bool paused, UpdateFunction callback);
    void unscheduleUpdate(const void* target);
    bool isUpdateScheduled(const void* target) const;

    // A keyed timer: first call after `delay` (or after `interval` when delay is 0),
    // then every `interval`; `repeat` extra calls after the first (kRepeatForever for
    // ever). An interval of 0 means every step. The callback gets the time since its
    // previous call. Scheduling an existing key of the same target replaces it.
    void schedule(UpdateFunction callback, const void* target, float interval, unsigned repeat,
                  float delay, bool paused, const std::string& key);
    void schedule(UpdateFunction callback, const void* target, float interval, bool paused,
                  const std::string& key);
    void scheduleOnce(UpdateFunction callback, const void* target, float delay, const std::string& key);
    void unschedule(const std::string& key, const void* target);
    bool isScheduled(const std::string& key, const void* target) const;
    // Updates and timers of the target.
    void unscheduleAllForTarget(const void* target);
    void unscheduleAll();

    // Runs once at the start of the next step.
    void performNextFrame(std::function<void()> callback);
    // Thread-safe: queued functions run at the start of the next step, in posting order.
    void runOnMainThread(std::function<void()> callback);

    // A paused target keeps its updates and timers but they neither run nor advance.
    void pauseTarget(const void* target);
    void resumeTarget(const void* target);
    bool isTargetPaused(const void* target) const;

    void setTimeScale(float scale) { _timeScale = scale; }
    float getTimeScale() const { return _timeScale; }

    void update(float dt);

private:
    struct UpdateEntry {
        const void* target;
        int priority;
        std::uint64_t sequence;
        UpdateFunction callback;
        bool removed;
    };
    struct TimerEntry {
        const void* target;
        std::string key;
        UpdateFunction callback;
        double interval;
        double elapsed;       // since it was scheduled
        double nextDue;       // elapsed time of the next call
        double sinceLastCall;
        unsigned repeat;
        unsigned timesCalled;
        bool removed;
    };

    bool isPaused(const void* target) const;
    void runMainThreadQueue();
    void runNextFrameCalls();
    void runUpdates(float dt);
    void runTimers(float dt);
    bool stepTimer(TimerEntry& timer, float dt);
    void mergePending();
    void compact();

    std::vector<UpdateEntry> _updates;        // sorted by (priority, sequence)
    std::vector<UpdateEntry> _pendingUpdates; // scheduled during a step
    std::vector<TimerEntry> _timers;
    std::vector<TimerEntry> _pendingTimers;
    std::unordered_map<const void*, bool> _pausedTargets;
    std::vector<std::function<void()>> _nextFrame;
    std::vector<std::function<void()>> _nextFrameRunning;
    std::mutex _mainThreadMutex;
    std::vector<std::function<void()>> _mainThreadQueue;
    std::vector<std::function<void()>> _mainThreadRunning;
    std::uint64_t _sequence = 0;
    float _timeScale = 1.0f;
    bool _inUpdate = false;
    bool _needsCompact = false;
};

} // namespace pw
