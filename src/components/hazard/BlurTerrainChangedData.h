// BlurTerrainChanged (message 7, on the universe): the blur controller's record
// after a change. A blur zone item only needs to know that a blur now exists.
#pragma once

namespace pw {

struct BlurTerrainChangedData {
    // True when a blur was just made.
    bool hasBlur = false;
};

} // namespace pw
