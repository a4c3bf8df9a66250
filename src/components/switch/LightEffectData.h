// LightEffect (message 25), posted on a unit: (0, t) asks its light-effect
// component to show effect t; 1 is the flash the switches and items ask for.
// Other first values are not sent.
#pragma once

namespace pw {

class Unit;

struct LightEffectData {
    int target = 0;
    int effect = 0;
};

// Posts (0, 1) on the unit; nothing for a null unit.
void postLightFlash(Unit* unit);

} // namespace pw
