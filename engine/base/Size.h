// A width and height in points.
#pragma once

#include "engine/base/Vec2.h"

namespace pw {

// Pairs two floats as a plain value whose operators work on each side separately and return a new
// Size; nothing clamps, so {3,4} - {5,1} gives {-2,3}.
struct Size {
    float width = 0.0f;
    float height = 0.0f;

    constexpr Size() = default;
    constexpr Size(float w, float h) : width(w), height(h) {}
    constexpr explicit Size(const Vec2& v) : width(v.x), height(v.y) {}

    constexpr Size operator+(const Size& o) const { return {width + o.width, height + o.height}; }
    constexpr Size operator-(const Size& o) const { return {width - o.width, height - o.height}; }
    constexpr Size operator*(float s) const { return {width * s, height * s}; }
    constexpr Size operator/(float s) const { return {width / s, height / s}; }
    // Exact comparison: sides that differ only by rounding are unequal.
    constexpr bool operator==(const Size& o) const { return width == o.width && height == o.height; }
    constexpr explicit operator Vec2() const { return {width, height}; }

    // Only declared here, because Size is still incomplete inside its own body.
    static const Size ZERO;
};

inline constexpr Size Size::ZERO{0.0f, 0.0f};

} // namespace pw
