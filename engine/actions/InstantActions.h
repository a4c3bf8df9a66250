// Actions that happen at one moment: a callback, show, hide, removal from the
// parent, a jump to a place. An instant runs once, on the first step it gets; in
// a sequence that is the step in which the sequence's time reaches it.
#pragma once

#include <functional>

#include "engine/actions/Action.h"
#include "engine/base/Vec2.h"

namespace pw {

class ActionInstant : public FiniteTimeAction {
public:
    ActionInstant* clone() const override = 0;
    ActionInstant* reverse() const override;

    void startWithTarget(Node* target) override;
    // The first call runs update(1); later calls do nothing until a restart.
    void advance(double dt) override;
    bool isDone() const override { return _done; }

protected:
    ActionInstant() : FiniteTimeAction(0.0) {}

private:
    bool _done = false;
};

class CallFunc : public ActionInstant {
public:
    static CallFunc* create(std::function<void()> callback);
    // The callback gets the node the action runs on, so that one action cloned onto
    // many nodes can tell them apart.
    static CallFunc* createWithTarget(std::function<void(Node*)> callback);
    CallFunc* clone() const override;
    CallFunc* reverse() const override;
    void update(float progress) override;

protected:
    CallFunc() = default;

private:
    std::function<void()> _callback;
    std::function<void(Node*)> _targetCallback;
};

class Show : public ActionInstant {
public:
    static Show* create();
    Show* clone() const override;
    ActionInstant* reverse() const override;
    void update(float progress) override;

protected:
    Show() = default;
};

class Hide : public ActionInstant {
public:
    static Hide* create();
    Hide* clone() const override;
    ActionInstant* reverse() const override;
    void update(float progress) override;

protected:
    Hide() = default;
};

// Takes the target out of its parent, by default with cleanup (its actions and
// schedules stop, this one included). The target stays alive until the end of
// the step that removed it.
class RemoveSelf : public ActionInstant {
public:
    static RemoveSelf* create(bool cleanup = true);
    RemoveSelf* clone() const override;
    void update(float progress) override;

protected:
    explicit RemoveSelf(bool cleanup) : _cleanup(cleanup) {}

private:
    bool _cleanup;
};

class Place : public ActionInstant {
public:
    static Place* create(const Vec2& position);
    Place* clone() const override;
    void update(float progress) override;

protected:
    explicit Place(const Vec2& position) : _position(position) {}

private:
    Vec2 _position;
};

} // namespace pw
