// A point or vector in points. The engine's space is y-up with the origin at the
// bottom-left of the screen, as the maps and the physics use it.
#pragma once

#include <cmath>

namespace pw {

struct Vec2 {
    float x = 0.0f;
    float y = 0.0f;

    constexpr Vec2() = default;
    constexpr Vec2(float px, float py) : x(px), y(py) {}

    constexpr Vec2 operator+(const Vec2& o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(const Vec2& o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    // The divisor is not checked, so callers must pass a non-zero s; float division by zero gives
    // infinity or NaN.
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    Vec2& operator+=(const Vec2& o) { x += o.x; y += o.y; return *this; }
    Vec2& operator-=(const Vec2& o) { x -= o.x; y -= o.y; return *this; }
    Vec2& operator*=(float s) { x *= s; y *= s; return *this; }
    // Exact comparison, meant for copied or assigned values. Computed positions pick up rounding
    // and need fuzzyEquals.
    constexpr bool operator==(const Vec2& o) const { return x == o.x && y == o.y; }

    float length() const { return std::sqrt(x * x + y * y); }
    constexpr float lengthSquared() const { return x * x + y * y; }
    float distance(const Vec2& o) const { return (*this - o).length(); }
    constexpr float dot(const Vec2& o) const { return x * o.x + y * o.y; }
    // A zero vector has no direction and comes back as zero instead of NaN. For example, (3, 4)
    // has length 5 and gives (0.6, 0.8).
    Vec2 getNormalized() const
    {
        float len = length();
        return len > 0.0f ? Vec2{x / len, y / len} : Vec2{};
    }
    // Each axis is tested alone, so the tolerance is a square: with epsilon 1, an offset of (1, 1)
    // passes although its distance is about 1.41.
    bool fuzzyEquals(const Vec2& o, float epsilon) const
    {
        return std::fabs(x - o.x) <= epsilon && std::fabs(y - o.y) <= epsilon;
    }

    // Only declared here, because Vec2 is still incomplete inside its own body; the constexpr
    // definitions follow the struct.
    static const Vec2 ZERO;
    static const Vec2 ANCHOR_MIDDLE;
    static const Vec2 ANCHOR_BOTTOM_LEFT;
    static const Vec2 ANCHOR_TOP_LEFT;
    static const Vec2 ANCHOR_BOTTOM_RIGHT;
    static const Vec2 ANCHOR_TOP_RIGHT;
    static const Vec2 ANCHOR_MIDDLE_BOTTOM;
    static const Vec2 ANCHOR_MIDDLE_TOP;
};

inline constexpr Vec2 Vec2::ZERO{0.0f, 0.0f};
// Anchors are fractions of a node's content size, not points; x grows rightwards and y upwards.
inline constexpr Vec2 Vec2::ANCHOR_MIDDLE{0.5f, 0.5f};
inline constexpr Vec2 Vec2::ANCHOR_BOTTOM_LEFT{0.0f, 0.0f};
inline constexpr Vec2 Vec2::ANCHOR_TOP_LEFT{0.0f, 1.0f};
inline constexpr Vec2 Vec2::ANCHOR_BOTTOM_RIGHT{1.0f, 0.0f};
inline constexpr Vec2 Vec2::ANCHOR_TOP_RIGHT{1.0f, 1.0f};
inline constexpr Vec2 Vec2::ANCHOR_MIDDLE_BOTTOM{0.5f, 0.0f};
inline constexpr Vec2 Vec2::ANCHOR_MIDDLE_TOP{0.5f, 1.0f};

inline constexpr Vec2 operator*(float s, const Vec2& v) { return v * s; }

} // namespace pw
