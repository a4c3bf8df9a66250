// Translation of SDL key codes into the engine's own key codes.
#pragma once

#include <SDL.h>

#include "engine/events/KeyCode.h"

namespace pw {

KeyCode keyCodeFromSdl(SDL_Keycode key);

} // namespace pw
