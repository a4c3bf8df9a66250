// The one sign that a key was heard and refused: a small crossed ring pops up,
// gives a short shake of the head and fades, with a soft muffled knock. It
// never blinks. Anything that refuses a key shows it through the universe
// (Universe::showRefusalCue), which places it over the hero.
#pragma once

#include "engine/base/Vec2.h"

namespace pw {

class Node;

namespace refusalcue {

inline constexpr const char* kPicture = "ui/refused.png";
inline constexpr const char* kSound = "refused";
inline constexpr const char* kNodeName = "refusal cue";
// From the pop to the end of the fade, seconds.
inline constexpr float kDuration = 0.5f;

// Adds the cue to `layer` at `position` (the layer's space), turned by
// `rotation` degrees so that it reads upright on screen, and plays its sound.
// A cue still showing in that layer goes first, so presses never pile up.
// The cue node, or null without a layer (the sound still plays).
Node* show(Node* layer, const Vec2& position, float rotation);

} // namespace refusalcue
} // namespace pw
