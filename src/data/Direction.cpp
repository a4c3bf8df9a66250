/*
 * Translates directions between enum value, text, unit step and opposite by table lookup. Each
 * table is laid out in the order of Direction, so the enum value is the index, and reordering
 * either side silently changes meanings. Functions that take a Direction go through indexOf()
 * first, which keeps a bad value inside the tables.
 */
#include "data/Direction.h"

#include <array>

namespace pw {
namespace {

const std::array<std::string, 9>& directionTexts()
{
    static const std::array<std::string, 9> texts = {
        "right", "up", "left", "down", "right_up", "left_up", "left_down", "right_down", "",
    };
    return texts;
}

// Only the eight real directions have a step.
constexpr std::array<Vec2, 8> kOffsets = {
    Vec2(1, 0), Vec2(0, 1), Vec2(-1, 0), Vec2(0, -1), Vec2(1, 1), Vec2(-1, 1), Vec2(-1, -1), Vec2(1, -1),
};

constexpr std::array<Direction, 9> kOpposites = {
    Direction::Left,     Direction::Down,   Direction::Right,   Direction::Up,   Direction::LeftDown,
    Direction::RightDown, Direction::RightUp, Direction::LeftUp, Direction::None,
};

// Folds a value outside 0..8 to None, whose entry is the last in the nine-element tables: 12 gives
// 8.
int indexOf(Direction direction)
{
    int i = static_cast<int>(direction);
    return i >= 0 && i <= static_cast<int>(Direction::None) ? i : static_cast<int>(Direction::None);
}

int signWithin(float value, float tolerance)
{
    if (value > tolerance) return 1;
    if (value < -tolerance) return -1;
    return 0;
}

} // namespace

const std::string& convertDirectionToString(Direction direction)
{
    return directionTexts()[static_cast<std::size_t>(indexOf(direction))];
}

Direction convertStringToDirection(std::string_view text)
{
    const auto& texts = directionTexts();
    // The empty text is None's own, so searching only the real eight is enough.
    for (int i = 0; i < static_cast<int>(Direction::None); ++i) {
        if (texts[static_cast<std::size_t>(i)] == text) return static_cast<Direction>(i);
    }
    return Direction::None;
}

Direction directionFromInt(int value)
{
    return value >= 0 && value <= static_cast<int>(Direction::None) ? static_cast<Direction>(value) : Direction::None;
}

Vec2 getOffsetByDirection(Direction direction)
{
    // None is index 8, one past the eight offsets, so it takes the zero vector.
    int i = indexOf(direction);
    return i < static_cast<int>(kOffsets.size()) ? kOffsets[static_cast<std::size_t>(i)] : Vec2();
}

Direction getAntiDirection(Direction direction)
{
    return kOpposites[static_cast<std::size_t>(indexOf(direction))];
}

Direction getDirectionByVec(const Vec2& v, float tolerance)
{
    int sx = signWithin(v.x, tolerance);
    int sy = signWithin(v.y, tolerance);
    for (std::size_t i = 0; i < kOffsets.size(); ++i) {
        // The offsets are exactly -1, 0 or 1, so the casts lose nothing. For (-2, 0.5) with
        // tolerance 0 the signs are (-1, 1), which match entry 5, LeftUp.
        if (static_cast<int>(kOffsets[i].x) == sx && static_cast<int>(kOffsets[i].y) == sy) {
            return static_cast<Direction>(i);
        }
    }
    return Direction::None;
}

} // namespace pw
