// The scheduler's step order: queued main-thread calls, next-frame calls,
// updates by priority, then timers; and keyed timers that fire on the exact step.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "engine/core/Scheduler.h"

using pw::Scheduler;

namespace {
// The nearest float to 1/60 is not exact, so 1800 additions of it need not give exactly 30. The
// tests below still expect calls on exact step numbers.
constexpr float kStep = 1.0f / 60.0f;
}

// Registration order is deliberately not the expected order: priorities arrive as 5, 0, -3, 0, and
// the main-thread calls are queued last yet run first. Lower priorities run earlier, and equal
// ones keep their registration order.
TEST(Scheduler, StepRunsQueuedCallsThenUpdatesByPriorityThenTimers)
{
    Scheduler scheduler;
    std::vector<std::string> log;
    // Only the addresses matter: they identify the targets, and the values are never read.
    int a = 0, b = 0, c = 0, d = 0;
    scheduler.scheduleUpdate(&a, 5, false, [&](float) { log.push_back("update +5"); });
    scheduler.scheduleUpdate(&b, 0, false, [&](float) { log.push_back("update 0 first"); });
    scheduler.scheduleUpdate(&c, -3, false, [&](float) { log.push_back("update -3"); });
    scheduler.scheduleUpdate(&d, 0, false, [&](float) { log.push_back("update 0 second"); });
    // An interval of 0 fires on every step, so "timer" shows up in both logs.
    scheduler.schedule([&](float) { log.push_back("timer"); }, &a, 0.0f, false, "tick");
    scheduler.performNextFrame([&] { log.push_back("next frame"); });
    scheduler.runOnMainThread([&] { log.push_back("main thread 1"); });
    scheduler.runOnMainThread([&] { log.push_back("main thread 2"); });

    scheduler.update(kStep);

    EXPECT_EQ(log, (std::vector<std::string>{"main thread 1", "main thread 2", "next frame", "update -3",
                                             "update 0 first", "update 0 second", "update +5", "timer"}));
    log.clear();
    // The queued and next-frame calls were used up by the first step; updates and the timer
    // persist.
    scheduler.update(kStep);
    EXPECT_EQ(log, (std::vector<std::string>{"update -3", "update 0 first", "update 0 second", "update +5",
                                             "timer"}));
}

TEST(Scheduler, KeyedTimersFireOnTheExactStep)
{
    Scheduler scheduler;
    int target = 0;
    std::vector<int> saves, skips;
    int frame = 0;
    // A 30 s repeating save and a 3 s one-shot, stepped at 60 Hz.
    scheduler.schedule([&](float) { saves.push_back(frame); }, &target, 30.0f, false, "regularly save");
    scheduler.scheduleOnce([&](float) { skips.push_back(frame); }, &target, 3.0f, "skip login");
    // The callbacks capture this same `frame` by reference, so each records the step being run.
    // Counting from 1 makes the number equal the steps taken: 30 s x 60 = 1800, 3 s x 60 = 180.
    for (frame = 1; frame <= 3600; ++frame) scheduler.update(kStep);
    EXPECT_EQ(saves, (std::vector<int>{1800, 3600}));
    EXPECT_EQ(skips, (std::vector<int>{180}));
    EXPECT_TRUE(scheduler.isScheduled("regularly save", &target));
    EXPECT_FALSE(scheduler.isScheduled("skip login", &target));
}

TEST(Scheduler, RepeatCountAndDelay)
{
    Scheduler scheduler;
    int target = 0;
    std::vector<int> calls;
    int frame = 0;
    // First call after 0.5 s, then 2 more every 0.25 s.
    scheduler.schedule([&](float) { calls.push_back(frame); }, &target, 0.25f, 2, 0.5f, false, "k");
    // The repeat count excludes the first call: 0.5 s is step 30, then 15 steps each to 45 and 60.
    // Running on to 120 shows that no fourth call comes at 75.
    for (frame = 1; frame <= 120; ++frame) scheduler.update(kStep);
    EXPECT_EQ(calls, (std::vector<int>{30, 45, 60}));
}

TEST(Scheduler, PausedTargetsNeitherRunNorAdvance)
{
    Scheduler scheduler;
    int target = 0;
    int updates = 0, fired = 0;
    scheduler.scheduleUpdate(&target, 0, false, [&](float) { ++updates; });
    scheduler.scheduleOnce([&](float) { ++fired; }, &target, 1.0f, "once");
    for (int i = 0; i < 30; ++i) scheduler.update(kStep);
    scheduler.pauseTarget(&target);
    // These 100 steps alone exceed the 1 s delay, so a timer that kept counting while paused would
    // fire here.
    for (int i = 0; i < 100; ++i) scheduler.update(kStep);
    EXPECT_EQ(updates, 30);
    EXPECT_EQ(fired, 0);
    scheduler.resumeTarget(&target);
    // 30 steps before the pause plus 29 now make 59, one short of the 60 that the delay needs.
    for (int i = 0; i < 29; ++i) scheduler.update(kStep);
    EXPECT_EQ(fired, 0);
    scheduler.update(kStep);
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(updates, 60);
}

TEST(Scheduler, ChangesFromInsideCallbacksAreSafe)
{
    Scheduler scheduler;
    int a = 0, b = 0, c = 0;
    std::vector<std::string> log;
    // a removes b (later in the same step) and adds c, which starts next step.
    scheduler.scheduleUpdate(&a, 0, false, [&](float) {
        log.push_back("a");
        scheduler.unscheduleUpdate(&b);
        // `a` runs again in the second step, when `c` is already scheduled; the check keeps it
        // from being added twice.
        if (!scheduler.isUpdateScheduled(&c)) {
            scheduler.scheduleUpdate(&c, -1, false, [&](float) { log.push_back("c"); });
        }
    });
    scheduler.scheduleUpdate(&b, 1, false, [&](float) { log.push_back("b"); });
    // A timer that unschedules itself from its own call.
    scheduler.schedule([&](float) {
        log.push_back("timer");
        scheduler.unschedule("self", &a);
    }, &a, 0.0f, false, "self");
    scheduler.update(kStep);
    scheduler.update(kStep);
    // Step one logs "a" and "timer"; in step two `c` goes ahead of `a` because -1 sorts before 0.
    EXPECT_EQ(log, (std::vector<std::string>{"a", "timer", "c", "a"}));
}

TEST(Scheduler, RunOnMainThreadKeepsPostingOrderAcrossThreads)
{
    Scheduler scheduler;
    std::vector<int> order;
    std::thread worker([&] {
        // `i` is copied because the calls run long after the loop has moved on.
        for (int i = 0; i < 100; ++i) scheduler.runOnMainThread([&order, i] { order.push_back(i); });
    });
    // Joining first means all 100 calls are queued before the step, and `order` is touched by this
    // thread alone.
    worker.join();
    scheduler.update(kStep);
    ASSERT_EQ(order.size(), 100u);
    for (int i = 0; i < 100; ++i) EXPECT_EQ(order[static_cast<std::size_t>(i)], i);
}
