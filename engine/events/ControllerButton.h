// The buttons and axes of a game controller, in our own numbering. The numbers
// are stable like key codes: replays and saved bindings store them, so a value
// never changes once given. Triggers are axes and also buttons once pressed far.
#pragma once

#include <cstddef>

namespace pw {

enum class ControllerButton : int {
    NONE = 0,

    A = 1, // bottom face button
    B = 2, // right
    X = 3, // left
    Y = 4, // top

    BACK = 5,
    GUIDE = 6,
    START = 7,

    LEFT_STICK = 8, // the sticks pressed in
    RIGHT_STICK = 9,
    LEFT_SHOULDER = 10,
    RIGHT_SHOULDER = 11,

    DPAD_UP = 12,
    DPAD_DOWN = 13,
    DPAD_LEFT = 14,
    DPAD_RIGHT = 15,

    // Not real buttons: a trigger pulled past halfway.
    LEFT_TRIGGER = 16,
    RIGHT_TRIGGER = 17,
};

// One past the highest button value; tables indexed by button use this size.
constexpr std::size_t kControllerButtonCount = 18;

// Sticks run −1..1 with x right and y UP positive (the opposite of SDL's y).
// Triggers run 0..1.
enum class ControllerAxis : int {
    NONE = 0,
    LEFT_X = 1,
    LEFT_Y = 2,
    RIGHT_X = 3,
    RIGHT_Y = 4,
    TRIGGER_LEFT = 5,
    TRIGGER_RIGHT = 6,
};

constexpr std::size_t kControllerAxisCount = 7;

} // namespace pw
