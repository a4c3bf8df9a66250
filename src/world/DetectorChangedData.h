// DetectorChanged (message 17): a detector's unit says an entity came into it
// (event 0) or left it (event 1). Posted on the detector's own unit.
#pragma once

namespace pw {

class GameEntity;

struct DetectorChangedData {
    static constexpr int kEntered = 0;
    static constexpr int kLeft = 1;
    int event = kEntered;
    GameEntity* entity = nullptr;
};

} // namespace pw
