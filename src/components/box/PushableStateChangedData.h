// The record of PushableStateChanged, posted on a box's own unit when it comes
// to rest (state 0) or starts moving (state 1), with where it is at that moment.
#pragma once

#include "engine/base/Vec2.h"

namespace pw {

struct PushableStateChangedData {
    static constexpr int kAtRest = 0;
    static constexpr int kMoving = 1;

    int state = kAtRest;
    Vec2 position;
};

} // namespace pw
