// Eases: an interval action whose progress is bent by a curve of EaseCurves.h
// before it reaches the wrapped action. The ease has the wrapped action's length
// and drives it only through update(progress).
#pragma once

#include "engine/actions/ActionInterval.h"

namespace pw {

// Base of the eases. A subclass supplies the curve in ease() and its own clone(); starting,
// stopping and stepping the wrapped action is done here.
class ActionEase : public ActionInterval {
public:
    ~ActionEase() override;

    ActionEase* clone() const override = 0;
    ActionEase* reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float progress) override;

    // Borrowed: the ease holds the reference and gives it up in its destructor, so retain the
    // action to keep it longer.
    ActionInterval* getInnerAction() const { return _inner; }
    // Maps the ease's progress to the one the inner action gets. It has to return 1 for 1, or the
    // inner action would not finish on its end value.
    virtual float ease(float progress) const = 0;

protected:
    // The inner action must not be null; the create functions check that first.
    explicit ActionEase(ActionInterval* inner);

private:
    ActionInterval* _inner; // retained
};

// Starts slowly and speeds up: half the time covers 0.29 of the way.
class EaseSineIn : public ActionEase {
public:
    static EaseSineIn* create(ActionInterval* action);
    EaseSineIn* clone() const override;
    ActionEase* reverse() const override;
    float ease(float progress) const override;

protected:
    using ActionEase::ActionEase;
};

// Starts fast and slows down: half the time covers 0.71 of the way.
class EaseSineOut : public ActionEase {
public:
    static EaseSineOut* create(ActionInterval* action);
    EaseSineOut* clone() const override;
    ActionEase* reverse() const override;
    float ease(float progress) const override;

protected:
    using ActionEase::ActionEase;
};

// Slow at both ends, halfway at half time; a quarter of the time covers 0.15.
class EaseSineInOut : public ActionEase {
public:
    static EaseSineInOut* create(ActionInterval* action);
    EaseSineInOut* clone() const override;
    ActionEase* reverse() const override;
    float ease(float progress) const override;

protected:
    using ActionEase::ActionEase;
};

// Stays slow for longer than the sine and rushes at the end: 0.13 of the way at half time.
class EaseCircleIn : public ActionEase {
public:
    static EaseCircleIn* create(ActionInterval* action);
    EaseCircleIn* clone() const override;
    ActionEase* reverse() const override;
    float ease(float progress) const override;

protected:
    using ActionEase::ActionEase;
};

// Rushes at the start and settles slowly: 0.87 of the way at half time.
class EaseCircleOut : public ActionEase {
public:
    static EaseCircleOut* create(ActionInterval* action);
    EaseCircleOut* clone() const override;
    ActionEase* reverse() const override;
    float ease(float progress) const override;

protected:
    using ActionEase::ActionEase;
};

// A sharper in-out than the sine: a quarter of the time covers only 0.06.
class EaseCubicInOut : public ActionEase {
public:
    static EaseCubicInOut* create(ActionInterval* action);
    EaseCubicInOut* clone() const override;
    ActionEase* reverse() const override;
    float ease(float progress) const override;

protected:
    using ActionEase::ActionEase;
};

// Swings past both ends around the middle: with the default period, progress 0.425 gives about
// -0.18 and 0.575 about 1.18.
class EaseElasticInOut : public ActionEase {
public:
    static constexpr float kDefaultPeriod = 0.3f;
    static EaseElasticInOut* create(ActionInterval* action, float period = kDefaultPeriod);
    EaseElasticInOut* clone() const override;
    ActionEase* reverse() const override;
    float ease(float progress) const override;
    // The period as passed to create, even where the curve puts another in place of one not above
    // 0.
    float getPeriod() const { return _period; }

protected:
    EaseElasticInOut(ActionInterval* action, float period) : ActionEase(action), _period(period) {}

private:
    float _period;
};

// The power eases. A rate that is not above 0 is replaced by 1 (no easing), with a warning.
class EaseIn : public ActionEase {
public:
    static EaseIn* create(ActionInterval* action, float rate);
    EaseIn* clone() const override;
    ActionEase* reverse() const override;
    float ease(float progress) const override;
    // The rate in use, so 1 after create was given one that is not above 0.
    float getRate() const { return _rate; }

protected:
    // Takes the rate as it is; the check is in create, which a subclass calling this constructor
    // bypasses.
    EaseIn(ActionInterval* action, float rate) : ActionEase(action), _rate(rate) {}

private:
    float _rate;
};

// With a rate above 1 it starts fast and slows down (rate 2 gives 0.75 at half time); below 1 it
// does the opposite.
class EaseOut : public ActionEase {
public:
    static EaseOut* create(ActionInterval* action, float rate);
    EaseOut* clone() const override;
    ActionEase* reverse() const override;
    float ease(float progress) const override;
    float getRate() const { return _rate; }

protected:
    EaseOut(ActionInterval* action, float rate) : ActionEase(action), _rate(rate) {}

private:
    float _rate;
};

// Applies the rate to each half of the time separately, so every rate passes through 0.5 at half
// time.
class EaseInOut : public ActionEase {
public:
    static EaseInOut* create(ActionInterval* action, float rate);
    EaseInOut* clone() const override;
    ActionEase* reverse() const override;
    float ease(float progress) const override;
    float getRate() const { return _rate; }

protected:
    EaseInOut(ActionInterval* action, float rate) : ActionEase(action), _rate(rate) {}

private:
    float _rate;
};

} // namespace pw
