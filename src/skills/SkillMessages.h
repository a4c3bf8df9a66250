// The records of the skill system's messages on the universe: CloneToggled
// (message 6) after a clone swap and BlurTerrainChanged (message 7) after a
// blur is made or given back.
#pragma once

#include "engine/base/Vec2.h"

namespace pw {

struct CloneToggledData {
    // The clone controller's flag after the swap: true before the first swap
    // of a level and after every second one.
    bool cloneFlag = true;
};

// Also the blur controller's own record of the blur.
struct BlurTerrainChangedData {
    bool hasBlur = false;
    // The blur was made in the black world (its twin carves the white one).
    bool isCurrentBlack = true;
    // The centre of the blur in the world it was made in: where it is or was.
    Vec2 blurPos{0, 0};
};

} // namespace pw
