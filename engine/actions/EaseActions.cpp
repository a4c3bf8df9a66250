/*
 * Passes the progress of an interval action through a curve before the action sees it. ActionEase
 * does the shared work: it starts and stops the wrapped action along with itself, and its update
 * hands over ease(progress). Each concrete ease adds its curve and the ways to create, clone and
 * reverse itself. A reverse wraps the reversed inner action in the matching curve and is null when
 * the inner action has no reverse.
 */
#include "engine/actions/EaseActions.h"

#include <string>

#include "engine/actions/EaseCurves.h"
#include "engine/base/Log.h"

namespace pw {
namespace {

// Must pass before an ease is constructed, because the ActionEase constructor reads the inner
// action's duration straight away.
bool checkInner(const ActionInterval* action, const char* name)
{
    if (action) return true;
    logWarning(std::string(name) + "::create: null action");
    return false;
}

// Written as a test for above 0 so that NaN fails it too. The fallback of 1 makes the power curves
// linear, since t^1 = t.
float checkedRate(float rate, const char* name)
{
    if (rate > 0.0f) return rate;
    logWarning(std::string(name) + "::create: rate must be above 0; using 1");
    return 1.0f;
}

} // namespace

// The duration is read once, here; the ease does not follow a later change to the inner action's
// length. The retain is paired with the release in the destructor.
ActionEase::ActionEase(ActionInterval* inner) : ActionInterval(inner->getDuration()), _inner(inner)
{
    _inner->retain();
}

ActionEase::~ActionEase()
{
    _inner->release();
}

// The default for an ease without a reverse; callers have to expect null.
ActionEase* ActionEase::reverse() const
{
    return nullptr;
}

// With a null target the inner action is left unstarted, which is why stop() asks whether it is
// running.
void ActionEase::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    if (target) _inner->startWithTarget(target);
}

void ActionEase::stop()
{
    if (_inner->isRunning()) _inner->stop();
    ActionInterval::stop();
}

// The eased value can lie outside 0..1 (elastic), so the inner action's update has to cope with
// that.
void ActionEase::update(float progress)
{
    _inner->update(ease(progress));
}

// ---- sine and circle ---------------------------------------------------------------------
// A curve's reverse is the curve that, run forwards over the reversed action,
// retraces it: in and out swap, symmetric in-out curves stay as they are.

EaseSineIn* EaseSineIn::create(ActionInterval* action)
{
    return checkInner(action, "EaseSineIn") ? autoreleased(new EaseSineIn(action)) : nullptr;
}

// The inner action is cloned as well, so that the copy and this ease do not drive the same action.
EaseSineIn* EaseSineIn::clone() const
{
    return finishClone(new EaseSineIn(getInnerAction()->clone()));
}

// Reversing needs 1 - in(1 - t), which for sine is the out curve: in gives 0.076 at 0.25 and out
// gives 0.924 at 0.75, adding up to 1.
ActionEase* EaseSineIn::reverse() const
{
    ActionInterval* back = getInnerAction()->reverse();
    return back ? EaseSineOut::create(back) : nullptr;
}

float EaseSineIn::ease(float progress) const
{
    // Name lookup before :: skips functions, so this names the namespace and not the method being
    // defined.
    return ease::sineIn(progress);
}

EaseSineOut* EaseSineOut::create(ActionInterval* action)
{
    return checkInner(action, "EaseSineOut") ? autoreleased(new EaseSineOut(action)) : nullptr;
}

EaseSineOut* EaseSineOut::clone() const
{
    return finishClone(new EaseSineOut(getInnerAction()->clone()));
}

ActionEase* EaseSineOut::reverse() const
{
    ActionInterval* back = getInnerAction()->reverse();
    return back ? EaseSineIn::create(back) : nullptr;
}

float EaseSineOut::ease(float progress) const
{
    return ease::sineOut(progress);
}

EaseSineInOut* EaseSineInOut::create(ActionInterval* action)
{
    return checkInner(action, "EaseSineInOut") ? autoreleased(new EaseSineInOut(action)) : nullptr;
}

EaseSineInOut* EaseSineInOut::clone() const
{
    return finishClone(new EaseSineInOut(getInnerAction()->clone()));
}

// Keeps its own curve because it is symmetric about the middle: 0.146 at 0.25 and 0.854 at 0.75.
ActionEase* EaseSineInOut::reverse() const
{
    ActionInterval* back = getInnerAction()->reverse();
    return back ? EaseSineInOut::create(back) : nullptr;
}

float EaseSineInOut::ease(float progress) const
{
    return ease::sineInOut(progress);
}

EaseCircleIn* EaseCircleIn::create(ActionInterval* action)
{
    return checkInner(action, "EaseCircleIn") ? autoreleased(new EaseCircleIn(action)) : nullptr;
}

EaseCircleIn* EaseCircleIn::clone() const
{
    return finishClone(new EaseCircleIn(getInnerAction()->clone()));
}

// Circle in gives 0.2 at 0.6 and circle out gives 0.8 at 0.4, so the out curve retraces this one.
ActionEase* EaseCircleIn::reverse() const
{
    ActionInterval* back = getInnerAction()->reverse();
    return back ? EaseCircleOut::create(back) : nullptr;
}

float EaseCircleIn::ease(float progress) const
{
    return ease::circleIn(progress);
}

EaseCircleOut* EaseCircleOut::create(ActionInterval* action)
{
    return checkInner(action, "EaseCircleOut") ? autoreleased(new EaseCircleOut(action)) : nullptr;
}

EaseCircleOut* EaseCircleOut::clone() const
{
    return finishClone(new EaseCircleOut(getInnerAction()->clone()));
}

ActionEase* EaseCircleOut::reverse() const
{
    ActionInterval* back = getInnerAction()->reverse();
    return back ? EaseCircleIn::create(back) : nullptr;
}

float EaseCircleOut::ease(float progress) const
{
    return ease::circleOut(progress);
}

// ---- cubic and elastic -------------------------------------------------------------------

EaseCubicInOut* EaseCubicInOut::create(ActionInterval* action)
{
    return checkInner(action, "EaseCubicInOut") ? autoreleased(new EaseCubicInOut(action)) : nullptr;
}

EaseCubicInOut* EaseCubicInOut::clone() const
{
    return finishClone(new EaseCubicInOut(getInnerAction()->clone()));
}

// Symmetric: 0.0625 at 0.25 against 0.9375 at 0.75.
ActionEase* EaseCubicInOut::reverse() const
{
    ActionInterval* back = getInnerAction()->reverse();
    return back ? EaseCubicInOut::create(back) : nullptr;
}

float EaseCubicInOut::ease(float progress) const
{
    return ease::cubicInOut(progress);
}

// The period is stored unchecked; the curve itself replaces one that is not above 0 each time it
// is evaluated.
EaseElasticInOut* EaseElasticInOut::create(ActionInterval* action, float period)
{
    return checkInner(action, "EaseElasticInOut") ? autoreleased(new EaseElasticInOut(action, period)) : nullptr;
}

EaseElasticInOut* EaseElasticInOut::clone() const
{
    return finishClone(new EaseElasticInOut(getInnerAction()->clone(), _period));
}

// The period has to go along: the curve is symmetric about the middle only against itself with the
// same period.
ActionEase* EaseElasticInOut::reverse() const
{
    ActionInterval* back = getInnerAction()->reverse();
    return back ? EaseElasticInOut::create(back, _period) : nullptr;
}

float EaseElasticInOut::ease(float progress) const
{
    return ease::elasticInOut(progress, _period);
}

// ---- power curves -------------------------------------------------------------------------

EaseIn* EaseIn::create(ActionInterval* action, float rate)
{
    if (!checkInner(action, "EaseIn")) return nullptr;
    return autoreleased(new EaseIn(action, checkedRate(rate, "EaseIn")));
}

EaseIn* EaseIn::clone() const
{
    return finishClone(new EaseIn(getInnerAction()->clone(), _rate));
}

// The rate stays the same and is not inverted. With rate 2, in gives 0.0625 at 0.25 and out gives
// 0.9375 at 0.75.
ActionEase* EaseIn::reverse() const
{
    ActionInterval* back = getInnerAction()->reverse();
    return back ? EaseOut::create(back, _rate) : nullptr;
}

float EaseIn::ease(float progress) const
{
    return ease::rateIn(progress, _rate);
}

EaseOut* EaseOut::create(ActionInterval* action, float rate)
{
    if (!checkInner(action, "EaseOut")) return nullptr;
    return autoreleased(new EaseOut(action, checkedRate(rate, "EaseOut")));
}

EaseOut* EaseOut::clone() const
{
    return finishClone(new EaseOut(getInnerAction()->clone(), _rate));
}

// The mirror of EaseIn::reverse: with rate 2, out gives 0.4375 at 0.25 and in gives 0.5625 at
// 0.75.
ActionEase* EaseOut::reverse() const
{
    ActionInterval* back = getInnerAction()->reverse();
    return back ? EaseIn::create(back, _rate) : nullptr;
}

float EaseOut::ease(float progress) const
{
    return ease::rateOut(progress, _rate);
}

EaseInOut* EaseInOut::create(ActionInterval* action, float rate)
{
    if (!checkInner(action, "EaseInOut")) return nullptr;
    return autoreleased(new EaseInOut(action, checkedRate(rate, "EaseInOut")));
}

EaseInOut* EaseInOut::clone() const
{
    return finishClone(new EaseInOut(getInnerAction()->clone(), _rate));
}

// Symmetric for any one rate: with rate 2 it gives 0.125 at 0.25 and 0.875 at 0.75.
ActionEase* EaseInOut::reverse() const
{
    ActionInterval* back = getInnerAction()->reverse();
    return back ? EaseInOut::create(back, _rate) : nullptr;
}

float EaseInOut::ease(float progress) const
{
    return ease::rateInOut(progress, _rate);
}

} // namespace pw
