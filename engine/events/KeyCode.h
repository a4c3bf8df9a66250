// The keys the game reacts to, in our own numbering. The numbers are stable:
// replays record them, so a key keeps its value once it has one. The phone back
// key is 6; the desktop back end reports Escape as KEY_BACK.
#pragma once

namespace pw {

enum class KeyCode : int {
    KEY_NONE = 0,

    KEY_ENTER = 1,
    KEY_KP_ENTER = 2,
    KEY_SPACE = 3,
    KEY_TAB = 4,
    KEY_BACKSPACE = 5,
    KEY_BACK = 6,
    KEY_MENU = 7,
    KEY_DELETE = 8,
    KEY_INSERT = 9,

    KEY_LEFT_ARROW = 10,
    KEY_RIGHT_ARROW = 11,
    KEY_UP_ARROW = 12,
    KEY_DOWN_ARROW = 13,

    KEY_HOME = 14,
    KEY_END = 15,
    KEY_PAGE_UP = 16,
    KEY_PAGE_DOWN = 17,

    KEY_LEFT_SHIFT = 20,
    KEY_RIGHT_SHIFT = 21,
    KEY_LEFT_CTRL = 22,
    KEY_RIGHT_CTRL = 23,
    KEY_LEFT_ALT = 24,
    KEY_RIGHT_ALT = 25,

    KEY_F1 = 30,
    KEY_F2,
    KEY_F3,
    KEY_F4,
    KEY_F5,
    KEY_F6,
    KEY_F7,
    KEY_F8,
    KEY_F9,
    KEY_F10,
    KEY_F11,
    KEY_F12, // 41

    KEY_0 = 50,
    KEY_1,
    KEY_2,
    KEY_3,
    KEY_4,
    KEY_5,
    KEY_6,
    KEY_7,
    KEY_8,
    KEY_9, // 59

    KEY_A = 70,
    KEY_B,
    KEY_C,
    KEY_D,
    KEY_E,
    KEY_F,
    KEY_G,
    KEY_H,
    KEY_I,
    KEY_J,
    KEY_K,
    KEY_L,
    KEY_M,
    KEY_N,
    KEY_O,
    KEY_P,
    KEY_Q,
    KEY_R,
    KEY_S,
    KEY_T,
    KEY_U,
    KEY_V,
    KEY_W,
    KEY_X,
    KEY_Y,
    KEY_Z, // 95
};

// Back ends and replays convert through these so that a letter or digit key can
// be computed from its character without a table.
constexpr KeyCode keyCodeForLetter(char letter)
{
    if (letter >= 'a' && letter <= 'z') letter = static_cast<char>(letter - 'a' + 'A');
    if (letter < 'A' || letter > 'Z') return KeyCode::KEY_NONE;
    return static_cast<KeyCode>(static_cast<int>(KeyCode::KEY_A) + (letter - 'A'));
}

constexpr KeyCode keyCodeForDigit(int digit)
{
    if (digit < 0 || digit > 9) return KeyCode::KEY_NONE;
    return static_cast<KeyCode>(static_cast<int>(KeyCode::KEY_0) + digit);
}

constexpr KeyCode keyCodeForFunctionKey(int number)
{
    if (number < 1 || number > 12) return KeyCode::KEY_NONE;
    return static_cast<KeyCode>(static_cast<int>(KeyCode::KEY_F1) + number - 1);
}

} // namespace pw
