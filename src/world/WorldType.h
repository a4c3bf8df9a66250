// Which of a level's two worlds something belongs to. The current world is the
// flip count modulo 2, so the values are arithmetic, not just names.
#pragma once

namespace pw {

enum class WorldType : int {
    Black = 0,
    White = 1,
};

inline WorldType getOtherWorldType(WorldType type)
{
    return type == WorldType::Black ? WorldType::White : WorldType::Black;
}

} // namespace pw
