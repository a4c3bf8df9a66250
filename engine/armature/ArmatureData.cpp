/*
 * Converts easing names to and from their enum values, reshapes key-frame progress along the
 * chosen curve, and finds movements and bones by name. One table serves both directions of the
 * name conversion. A failed search is reported as false, -1 or null without logging, so the caller
 * decides what to say.
 */
#include "engine/armature/ArmatureData.h"

#include <algorithm>
#include <iterator>

#include "engine/actions/EaseCurves.h"

namespace pw {
namespace {

struct EasingName {
    TweenEasing easing;
    const char* name;
};

// A new easing needs a row here and a case in applyTweenEasing; without the row its name is
// rejected and getTweenEasingName answers "linear" for it.
constexpr EasingName kEasingNames[] = {
    {TweenEasing::None, "none"},
    {TweenEasing::Linear, "linear"},
    {TweenEasing::SineIn, "sineIn"},
    {TweenEasing::SineOut, "sineOut"},
    {TweenEasing::SineInOut, "sineInOut"},
    {TweenEasing::QuadIn, "quadIn"},
    {TweenEasing::QuadOut, "quadOut"},
    {TweenEasing::QuadInOut, "quadInOut"},
    {TweenEasing::CubicIn, "cubicIn"},
    {TweenEasing::CubicOut, "cubicOut"},
    {TweenEasing::CubicInOut, "cubicInOut"},
};

} // namespace

// The match is exact, case included, and a miss leaves `out` untouched.
bool tweenEasingFromName(std::string_view name, TweenEasing& out)
{
    for (const EasingName& entry : kEasingNames) {
        if (name == entry.name) {
            out = entry.easing;
            return true;
        }
    }
    return false;
}

const char* getTweenEasingName(TweenEasing easing)
{
    for (const EasingName& entry : kEasingNames) {
        if (entry.easing == easing) return entry.name;
    }
    return "linear";
}

float applyTweenEasing(TweenEasing easing, float t)
{
    // The ends are settled before the curve is chosen, so rounding inside a curve cannot shift
    // them. None therefore steps: 0.99 gives 0, 1 gives 1.
    if (t <= 0.0f) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    switch (easing) {
    case TweenEasing::None: return 0.0f;
    case TweenEasing::Linear: return t;
    case TweenEasing::SineIn: return ease::sineIn(t);
    case TweenEasing::SineOut: return ease::sineOut(t);
    case TweenEasing::SineInOut: return ease::sineInOut(t);
    case TweenEasing::QuadIn: return ease::rateIn(t, 2.0f);
    case TweenEasing::QuadOut: return ease::rateOut(t, 2.0f);
    case TweenEasing::QuadInOut: return ease::rateInOut(t, 2.0f);
    case TweenEasing::CubicIn: return ease::rateIn(t, 3.0f);
    case TweenEasing::CubicOut: return ease::rateOut(t, 3.0f);
    case TweenEasing::CubicInOut: return ease::cubicInOut(t);
    }
    return t;
}

// The result points into `movements` and is good only while that vector stays unchanged.
const MovementData* AnimationData::getMovement(std::string_view movementName) const
{
    int index = getMovementIndex(movementName);
    return index < 0 ? nullptr : &movements[static_cast<std::size_t>(index)];
}

int AnimationData::getMovementIndex(std::string_view movementName) const
{
    // Scans in file order, so the first of two equal names wins.
    auto it = std::find_if(movements.begin(), movements.end(),
                           [&](const MovementData& m) { return m.name == movementName; });
    return it == movements.end() ? -1 : static_cast<int>(std::distance(movements.begin(), it));
}

int ArmatureData::getBoneIndex(const std::string& boneName) const
{
    auto it = boneIndexByName.find(boneName);
    return it == boneIndexByName.end() ? -1 : it->second;
}

} // namespace pw
