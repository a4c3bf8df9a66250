// The base of everything a node can run over time. An action is started on a
// target, stepped by the action manager once per frame until it is done, and
// then stopped and let go. docs/engine-action-timing.md has the exact rules.
#pragma once

#include <cstdint>

#include "engine/base/Ref.h"

namespace pw {

class Node;

class Action : public Ref {
public:
    static constexpr int kInvalidTag = -1;

    // A fresh copy with the same parameters and tag that has not started: run one
    // on each node that needs it, since an action runs on one target at a time.
    virtual Action* clone() const = 0;
    // The action that undoes this one, or null when there is none.
    virtual Action* reverse() const;

    virtual void startWithTarget(Node* target);
    // Ends the run and forgets the target. Also runs when the target is removed or
    // destroyed (its destructor removes its actions): an override must not touch a
    // target whose reference count is 0.
    virtual void stop();
    virtual void step(float dt);
    // Applies the state at `progress` (0 at the start, 1 at the end; eases may
    // briefly go outside that range).
    virtual void update(float progress);
    virtual bool isDone() const;

    Node* getTarget() const { return _target; }
    // The node it was last started on; kept after stop.
    Node* getOriginalTarget() const { return _originalTarget; }
    bool isRunning() const { return _target != nullptr; }
    int getTag() const { return _tag; }
    void setTag(int tag) { _tag = tag; }

protected:
    Action() = default;

    // create() hands out autoreleased objects; clone() also carries the tag over.
    template <typename T>
    static T* autoreleased(T* action)
    {
        action->autorelease();
        return action;
    }
    template <typename T>
    T* finishClone(T* copy) const
    {
        copy->setTag(_tag);
        return autoreleased(copy);
    }

    // Composites run children that may call user code, which may stop this action
    // or even start it again. They take the run id before and ask afterwards.
    std::uint64_t getRunId() const { return _runId; }
    bool isSameRun(std::uint64_t runId) const { return _target != nullptr && _runId == runId; }

private:
    Node* _target = nullptr;
    Node* _originalTarget = nullptr;
    int _tag = kInvalidTag;
    std::uint64_t _runId = 0;
};

// An action with a known length. Lengths are kept in double so that long repeats
// (4294967295 × 2 s) neither overflow nor lose the frame.
class FiniteTimeAction : public Action {
public:
    FiniteTimeAction* clone() const override = 0;
    FiniteTimeAction* reverse() const override;

    double getDuration() const { return _duration; }

    // Moves the action on by dt seconds. Composites drive their children through
    // this, in double, so that time left over when one child ends passes to the
    // next without rounding; step() only forwards here. A subclass that changes
    // how time passes (a speed factor) overrides advance, not step.
    virtual void advance(double dt) = 0;
    void step(float dt) override;

protected:
    explicit FiniteTimeAction(double duration);
    void setDuration(double duration);

private:
    double _duration = 0.0;
};

} // namespace pw
