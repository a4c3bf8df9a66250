/*
 * Computes each curve from its arguments alone, with no state kept between calls. Early returns
 * pin end values that float arithmetic would only come close to, and clamps keep square roots and
 * powers real when progress strays outside 0..1.
 */
#include "engine/actions/EaseCurves.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace pw::ease {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// Powers of a negative base are not real numbers; progress below 0 only comes
// from an ease wrapping an overshooting one.
float power(float base, float exponent)
{
    return std::pow(std::max(base, 0.0f), exponent);
}

} // namespace

float sineIn(float t)
{
    // The float cosine of pi/2 is not exactly 0, so the formula could miss 1.
    if (t == 1.0f) return 1.0f;
    return 1.0f - std::cos(t * kPi / 2.0f);
}

float sineOut(float t)
{
    if (t == 1.0f) return 1.0f;
    return std::sin(t * kPi / 2.0f);
}

float sineInOut(float t)
{
    if (t == 1.0f) return 1.0f;
    return -0.5f * (std::cos(kPi * t) - 1.0f);
}

float circleIn(float t)
{
    // Without the clamp, t = 1.1 would take the root of -0.21 and give NaN.
    return 1.0f - std::sqrt(std::max(0.0f, 1.0f - t * t));
}

float circleOut(float t)
{
    float u = t - 1.0f;
    return std::sqrt(std::max(0.0f, 1.0f - u * u));
}

float cubicInOut(float t)
{
    if (t < 0.5f) return 4.0f * t * t * t;
    float u = -2.0f * t + 2.0f;
    return 1.0f - u * u * u / 2.0f;
}

float elasticInOut(float t, float period)
{
    // The wave has not quite died out at the ends; the formula could miss 0 and 1 by up to 0.0005.
    if (t <= 0.0f) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    if (period <= 0.0f) period = 0.3f * 1.5f;
    // A quarter period makes the sine -1 at u = 0, so both halves meet at 0.5.
    const float shift = period / 4.0f;
    const float u = t * 2.0f - 1.0f;
    const float wave = std::sin((u - shift) * 2.0f * kPi / period);
    if (u < 0.0f) return -0.5f * std::pow(2.0f, 10.0f * u) * wave;
    return 0.5f * std::pow(2.0f, -10.0f * u) * wave + 1.0f;
}

float rateIn(float t, float rate)
{
    return power(t, rate);
}

float rateOut(float t, float rate)
{
    return 1.0f - power(1.0f - t, rate);
}

float rateInOut(float t, float rate)
{
    float u = t * 2.0f;
    if (u < 1.0f) return 0.5f * power(u, rate);
    return 1.0f - 0.5f * power(2.0f - u, rate);
}

} // namespace pw::ease
