// The fades that swap the two worlds during a flip. They last as long as the
// turn asks, but most of the change happens around its middle: for the first
// and the last part of the turn each world shows at full contrast, instead of
// both sitting half faded, grey on grey, for the whole turn.
#pragma once

#include "engine/actions/ColorActions.h"
#include "engine/actions/EaseActions.h"

namespace pw {

// The steepness of the swap: 4 leaves about a tenth of the change to the first
// third of the fade and another tenth to the last third.
inline constexpr float kFlipFadeRate = 4.0f;

inline ActionInterval* createFlipFadeIn(float duration)
{
    return EaseInOut::create(FadeIn::create(duration), kFlipFadeRate);
}

inline ActionInterval* createFlipFadeOut(float duration)
{
    return EaseInOut::create(FadeOut::create(duration), kFlipFadeRate);
}

} // namespace pw
