/*
 * Turns an SDL key code into the engine's KeyCode, first by range for letters, digits and function
 * keys, then by a switch for the keys that follow no common order.
 */
#include "engine/platform/SdlKeyMap.h"

namespace pw {

KeyCode keyCodeFromSdl(SDL_Keycode key)
{
    // SDL gives letter keys their lowercase ASCII codes, so the offset from SDLK_a rebuilds the
    // character: SDLK_c is 2 past SDLK_a and yields 'c'.
    if (key >= SDLK_a && key <= SDLK_z) return keyCodeForLetter(static_cast<char>('a' + (key - SDLK_a)));
    if (key >= SDLK_0 && key <= SDLK_9) return keyCodeForDigit(static_cast<int>(key - SDLK_0));
    // Relies on KEY_F1 to KEY_F12 being consecutive in KeyCode, as they are in SDL: F5 is 4 past
    // F1 on both sides.
    if (key >= SDLK_F1 && key <= SDLK_F12) {
        return static_cast<KeyCode>(static_cast<int>(KeyCode::KEY_F1) + static_cast<int>(key - SDLK_F1));
    }
    switch (key) {
    case SDLK_RETURN: return KeyCode::KEY_ENTER;
    case SDLK_KP_ENTER: return KeyCode::KEY_KP_ENTER;
    case SDLK_SPACE: return KeyCode::KEY_SPACE;
    case SDLK_TAB: return KeyCode::KEY_TAB;
    case SDLK_BACKSPACE: return KeyCode::KEY_BACKSPACE;
    // Escape and the phone's back button both mean "back".
    case SDLK_ESCAPE:
    case SDLK_AC_BACK: return KeyCode::KEY_BACK;
    case SDLK_MENU: return KeyCode::KEY_MENU;
    case SDLK_DELETE: return KeyCode::KEY_DELETE;
    case SDLK_INSERT: return KeyCode::KEY_INSERT;
    case SDLK_LEFT: return KeyCode::KEY_LEFT_ARROW;
    case SDLK_RIGHT: return KeyCode::KEY_RIGHT_ARROW;
    case SDLK_UP: return KeyCode::KEY_UP_ARROW;
    case SDLK_DOWN: return KeyCode::KEY_DOWN_ARROW;
    case SDLK_HOME: return KeyCode::KEY_HOME;
    case SDLK_END: return KeyCode::KEY_END;
    case SDLK_PAGEUP: return KeyCode::KEY_PAGE_UP;
    case SDLK_PAGEDOWN: return KeyCode::KEY_PAGE_DOWN;
    case SDLK_LSHIFT: return KeyCode::KEY_LEFT_SHIFT;
    case SDLK_RSHIFT: return KeyCode::KEY_RIGHT_SHIFT;
    case SDLK_LCTRL: return KeyCode::KEY_LEFT_CTRL;
    case SDLK_RCTRL: return KeyCode::KEY_RIGHT_CTRL;
    case SDLK_LALT: return KeyCode::KEY_LEFT_ALT;
    case SDLK_RALT: return KeyCode::KEY_RIGHT_ALT;
    // Unmapped keys come back as KEY_NONE.
    default: return KeyCode::KEY_NONE;
    }
}

} // namespace pw
