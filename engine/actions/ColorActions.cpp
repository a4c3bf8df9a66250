/*
 * Moves a node's opacity or colour from the value it has at the start to a fixed end value.
 * startWithTarget reads the start value, and update blends from it afresh on each step, so
 * rounding errors do not add up. FadeIn and FadeOut only fix the end value of FadeTo and reverse
 * into each other.
 */
#include "engine/actions/ColorActions.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Node.h"

namespace pw {
namespace {

// Rounds to nearest: 255 to 0 at t = 0.5 gives 127.5, stored as 128. An overshooting t of 1.1 from
// 0 to 255 gives about 280, which the clamp cuts to 255 before the cast could wrap it.
std::uint8_t blendByte(std::uint8_t from, std::uint8_t to, float t)
{
    if (t == 1.0f) return to;
    float value = static_cast<float>(from) + (static_cast<float>(to) - static_cast<float>(from)) * t;
    return static_cast<std::uint8_t>(std::clamp(std::lround(value), 0L, 255L));
}

} // namespace

// ---- opacity ---------------------------------------------------------------------

FadeTo* FadeTo::create(float duration, std::uint8_t opacity)
{
    return autoreleased(new FadeTo(duration, opacity));
}

// Copies the duration and end value only; the copy reads its own start value when it starts.
FadeTo* FadeTo::clone() const
{
    return finishClone(new FadeTo(getDuration(), _endOpacity));
}

void FadeTo::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    if (target) _startOpacity = target->getOpacity();
}

void FadeTo::update(float progress)
{
    if (Node* target = getTarget()) target->setOpacity(blendByte(_startOpacity, _endOpacity, progress));
}

FadeIn* FadeIn::create(float duration)
{
    return autoreleased(new FadeIn(duration));
}

FadeIn* FadeIn::clone() const
{
    return finishClone(new FadeIn(getDuration()));
}

// Fades to 0, not back to the opacity the node had before the fade in.
FadeTo* FadeIn::reverse() const
{
    return FadeOut::create(static_cast<float>(getDuration()));
}

FadeOut* FadeOut::create(float duration)
{
    return autoreleased(new FadeOut(duration));
}

FadeOut* FadeOut::clone() const
{
    return finishClone(new FadeOut(getDuration()));
}

FadeTo* FadeOut::reverse() const
{
    return FadeIn::create(static_cast<float>(getDuration()));
}

// ---- colour ------------------------------------------------------------------------

TintTo* TintTo::create(float duration, const Color3B& color)
{
    return autoreleased(new TintTo(duration, color));
}

TintTo* TintTo::create(float duration, std::uint8_t red, std::uint8_t green, std::uint8_t blue)
{
    return create(duration, Color3B{red, green, blue});
}

TintTo* TintTo::clone() const
{
    return finishClone(new TintTo(getDuration(), _endColor));
}

void TintTo::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    if (target) _startColor = target->getColor();
}

// Each channel is blended on its own, from the start colour and not from the node's current one.
void TintTo::update(float progress)
{
    if (Node* target = getTarget()) {
        target->setColor({blendByte(_startColor.r, _endColor.r, progress),
                          blendByte(_startColor.g, _endColor.g, progress),
                          blendByte(_startColor.b, _endColor.b, progress)});
    }
}

} // namespace pw
