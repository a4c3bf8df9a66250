// A 2-D affine transform: x' = a*x + c*y + tx, y' = b*x + d*y + ty. Node
// transforms are built from these; rotation angles are degrees, clockwise.
#pragma once

#include "engine/base/Rect.h"
#include "engine/base/Vec2.h"

namespace pw {

struct AffineTransform {
    float a = 1.0f, b = 0.0f, c = 0.0f, d = 1.0f;
    float tx = 0.0f, ty = 0.0f;

    static const AffineTransform IDENTITY;

    constexpr Vec2 apply(const Vec2& p) const
    {
        return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty};
    }
    // The enclosing axis-aligned box of the transformed rectangle.
    Rect apply(const Rect& r) const;

    // this then other: the point goes through *this first.
    AffineTransform then(const AffineTransform& other) const;
    AffineTransform inverted() const;
    bool operator==(const AffineTransform& o) const = default;

    static AffineTransform translation(float x, float y);
    static AffineTransform scaling(float sx, float sy);
    static AffineTransform rotationClockwise(float degrees);
};

inline constexpr AffineTransform AffineTransform::IDENTITY{};

} // namespace pw
