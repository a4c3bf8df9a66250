/*
 * Builds, chains and inverts 2D affine transforms, and finds the box around a transformed
 * rectangle. Points act as row vectors, so x becomes a*x + c*y + tx and y becomes b*x + d*y + ty.
 */
#include "engine/base/AffineTransform.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace pw {

// Rotation can swap which corner is lowest, so all four are compared. A 2 by 1 box at the origin
// turned 90 degrees clockwise gives x 0, y -2, width 1, height 2.
Rect AffineTransform::apply(const Rect& r) const
{
    const Vec2 corners[4] = {
        apply(Vec2{r.getMinX(), r.getMinY()}), apply(Vec2{r.getMaxX(), r.getMinY()}),
        apply(Vec2{r.getMinX(), r.getMaxY()}), apply(Vec2{r.getMaxX(), r.getMaxY()})};
    float minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
    for (const Vec2& p : corners) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

// Applies this transform first, then o. Scaling by 2 then moving by 3 gives tx 3; the other order
// gives tx 6.
AffineTransform AffineTransform::then(const AffineTransform& o) const
{
    return {a * o.a + b * o.c,           a * o.b + b * o.d,
            c * o.a + d * o.c,           c * o.b + d * o.d,
            tx * o.a + ty * o.c + o.tx,  tx * o.b + ty * o.d + o.ty};
}

AffineTransform AffineTransform::inverted() const
{
    float det = a * d - b * c;
    if (det == 0.0f) return IDENTITY; // a node scaled to zero has no inverse; callers get identity
    float inv = 1.0f / det;
    return {inv * d, -inv * b, -inv * c, inv * a,
            inv * (c * ty - d * tx), inv * (b * tx - a * ty)};
}

AffineTransform AffineTransform::translation(float x, float y)
{
    return {1.0f, 0.0f, 0.0f, 1.0f, x, y};
}

AffineTransform AffineTransform::scaling(float sx, float sy)
{
    return {sx, 0.0f, 0.0f, sy, 0.0f, 0.0f};
}

// At 90 degrees sn is -1, so the point (0, 1) lands on (1, 0).
AffineTransform AffineTransform::rotationClockwise(float degrees)
{
    // Clockwise on a y-up screen is a negative mathematical angle.
    double radians = -static_cast<double>(degrees) * std::numbers::pi / 180.0;
    float cs = static_cast<float>(std::cos(radians));
    float sn = static_cast<float>(std::sin(radians));
    return {cs, sn, -sn, cs, 0.0f, 0.0f};
}

} // namespace pw
