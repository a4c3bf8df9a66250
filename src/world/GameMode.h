// How a level is played. Only the normal mode exists; the value travels with
// every level start so that other modes can be added without new plumbing.
#pragma once

namespace pw {

enum class GameMode : int {
    Normal = 0,
};

} // namespace pw
