// LightEffect (message 25, on a unit): asks the unit's light-effect component
// to show one of its effects.
#pragma once

namespace pw {

struct LightEffectData {
    int group = 0;
    // Which light effect to show (1: the picked-up glow).
    int effect = 0;
};

} // namespace pw
