// Repetition. Repeat runs its action `times` times (total = times × its length,
// in double, so 4294967295 × 2 s is fine); RepeatForever never ends. At each
// boundary the inner action gets progress 1, is stopped and started again, and
// the time left over in that step goes on into the new repetition.
#pragma once

#include <cstdint>

#include "engine/actions/ActionInterval.h"

namespace pw {

class Repeat : public ActionInterval {
public:
    // An inner action of no length would run every repetition in one step, so its
    // count is capped at kMaxInstantRepeats (with a warning).
    static constexpr unsigned kMaxInstantRepeats = 100000;

    static Repeat* create(FiniteTimeAction* action, unsigned times);
    ~Repeat() override;

    Repeat* clone() const override;
    Repeat* reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void advance(double dt) override;
    void update(float progress) override;

    FiniteTimeAction* getInnerAction() const { return _inner; }
    unsigned getTimes() const { return _times; }
    // Repetitions finished since the start.
    std::uint64_t getCompletedCount() const { return _completed; }

protected:
    Repeat(FiniteTimeAction* action, unsigned times);

private:
    void seekTo(double time);

    FiniteTimeAction* _inner; // retained
    unsigned _times;
    std::uint64_t _completed = 0;
    double _innerTime = 0.0;  // time already given to the current repetition
    bool _innerRunning = false;
};

class RepeatForever : public Action {
public:
    static RepeatForever* create(ActionInterval* action);
    ~RepeatForever() override;

    RepeatForever* clone() const override;
    RepeatForever* reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    // An inner action of no length runs once per step.
    void step(float dt) override;
    bool isDone() const override { return false; }

    ActionInterval* getInnerAction() const { return _inner; }
    std::uint64_t getCompletedCount() const { return _completed; }

protected:
    explicit RepeatForever(ActionInterval* action);

private:
    ActionInterval* _inner; // retained
    double _elapsed = 0.0;
    std::uint64_t _completed = 0;
    double _innerTime = 0.0;
};

} // namespace pw
