// An axis-aligned rectangle: origin (bottom-left) and size.
#pragma once

#include <algorithm>

#include "engine/base/Size.h"
#include "engine/base/Vec2.h"

namespace pw {

// The edges are computed from origin and size and never normalised, so the tests below expect a
// width and height that are not negative.
struct Rect {
    Vec2 origin;
    Size size;

    constexpr Rect() = default;
    constexpr Rect(float x, float y, float w, float h) : origin(x, y), size(w, h) {}
    constexpr Rect(const Vec2& o, const Size& s) : origin(o), size(s) {}

    constexpr float getMinX() const { return origin.x; }
    constexpr float getMidX() const { return origin.x + size.width * 0.5f; }
    constexpr float getMaxX() const { return origin.x + size.width; }
    constexpr float getMinY() const { return origin.y; }
    constexpr float getMidY() const { return origin.y + size.height * 0.5f; }
    constexpr float getMaxY() const { return origin.y + size.height; }
    // Compares floats exactly, with no tolerance.
    constexpr bool operator==(const Rect& o) const { return origin == o.origin && size == o.size; }

    // Points on the edge are inside.
    constexpr bool containsPoint(const Vec2& p) const
    {
        return p.x >= getMinX() && p.x <= getMaxX() && p.y >= getMinY() && p.y <= getMaxY();
    }
    // Rectangles that only touch along an edge or a corner intersect.
    constexpr bool intersectsRect(const Rect& r) const
    {
        // Two boxes are apart only if one ends before the other begins on some axis. {0,0,10,10}
        // and {10,0,5,5} meet at x = 10, and 10 < 10 is false, so they intersect.
        return !(getMaxX() < r.getMinX() || r.getMaxX() < getMinX() ||
                 getMaxY() < r.getMinY() || r.getMaxY() < getMinY());
    }
    // An empty rectangle still counts as a point: {5,5,2,2} joined with ZERO gives {0,0,7,7}.
    Rect unionWithRect(const Rect& r) const
    {
        float minX = std::min(getMinX(), r.getMinX());
        float minY = std::min(getMinY(), r.getMinY());
        float maxX = std::max(getMaxX(), r.getMaxX());
        float maxY = std::max(getMaxY(), r.getMaxY());
        return {minX, minY, maxX - minX, maxY - minY};
    }

    static const Rect ZERO;
};

inline constexpr Rect Rect::ZERO{0.0f, 0.0f, 0.0f, 0.0f};

} // namespace pw
