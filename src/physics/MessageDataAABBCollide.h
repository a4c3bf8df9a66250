// The record of a box-overlap message (AABBCollide): the receiving entity, the
// owner of the other box, and whether the overlap began or ended.
#pragma once

#include <cstdint>

namespace pw {

class GameEntity;

struct MessageDataAABBCollide {
    static constexpr std::uint8_t kEnd = 0;
    static constexpr std::uint8_t kBegin = 1;

    std::uint8_t state = kBegin;
    GameEntity* entity = nullptr;
    GameEntity* other = nullptr;
};

} // namespace pw
