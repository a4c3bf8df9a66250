// Payloads of the messages the universe and the worlds post about a level's
// life: the flip, pause, and the load stages. Posted on the poster's stack and
// valid only while delivered.
#pragma once

namespace pw {

// FlipWorld: phase 0 when the turn starts, 1 when it has finished.
struct FlipWorldData {
    int phase = 0;
    float duration = 0.0f;
};

// PauseChanged: (previous, current) = (0, 1) on pause, (1, 0) on resume.
struct PauseChangedData {
    int previous = 0;
    int current = 0;
};

// MapLoadStatusChanged (universe): 0/1 before/after load, 2/3 before/after unload.
// WorldLoadStatusChanged (world): 0 blocks, 1 decorations, 2 units loaded.
// Both carry a plain int.
struct LoadStageData {
    int stage = 0;
};

} // namespace pw
