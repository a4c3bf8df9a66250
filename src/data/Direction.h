// The eight grid directions plus "none", as maps and records spell them
// ("right", "left_up", ...), with their unit offsets and opposites.
#pragma once

#include <string>
#include <string_view>

#include "engine/base/Vec2.h"

namespace pw {

// The values are stored in saves and compared as integers: keep the order.
enum class Direction : int {
    Right = 0,
    Up = 1,
    Left = 2,
    Down = 3,
    RightUp = 4,
    LeftUp = 5,
    LeftDown = 6,
    RightDown = 7,
    None = 8,
};

// "right", "up", "left", "down", "right_up", "left_up", "left_down",
// "right_down"; "" for None and for any value outside the enumeration.
const std::string& convertDirectionToString(Direction direction);
// Exact, case-sensitive; any other text is None.
Direction convertStringToDirection(std::string_view text);
// A direction from its stored integer; outside 0..8 it is None.
Direction directionFromInt(int value);

// The unit step of a real direction ((1,0) right, (1,1) right_up, ...); (0,0)
// for None and for values outside the enumeration.
Vec2 getOffsetByDirection(Direction direction);
// Right <-> Left, Up <-> Down, RightUp <-> LeftDown, LeftUp <-> RightDown; None
// stays None.
Direction getAntiDirection(Direction direction);
// The direction of the signs of v, where a component within +-tolerance counts
// as 0: (0.05, -3) with tolerance 0.1 is Down; (0, 0) is None.
Direction getDirectionByVec(const Vec2& v, float tolerance = 0.0f);

} // namespace pw
