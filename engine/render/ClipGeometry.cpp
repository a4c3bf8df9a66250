/*
 * Cuts convex polygons against convex pieces with one primitive, keepSide, which keeps what lies
 * on one side of a line. Intersecting runs it along each edge of a piece in turn; subtracting also
 * collects what each edge cuts off. clipToLevels chains these over the levels, feeding the
 * polygons left by one level into the next. Both the polygon and the pieces must be convex for the
 * results to hold.
 */
#include "engine/render/ClipGeometry.h"

#include <cmath>

namespace pw {

namespace {

// Positive when p lies to the left of the line from a to b: a (0,0), b (1,0), p (0,1) gives 1.
float cross(const Vec2& a, const Vec2& b, const Vec2& p)
{
    return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
}

// The piece's winding: +1 counter-clockwise, -1 clockwise, 0 no area.
float windingOf(const ClipPolygon& piece)
{
    // Sums twice the signed area, in double so that large world coordinates do not swamp a small
    // piece.
    double area = 0.0;
    for (std::size_t i = 0; i < piece.size(); ++i) {
        const Vec2& a = piece[i].position;
        const Vec2& b = piece[(i + 1) % piece.size()].position;
        area += static_cast<double>(a.x) * b.y - static_cast<double>(b.x) * a.y;
    }
    return area > 0.0 ? 1.0f : (area < 0.0 ? -1.0f : 0.0f);
}

std::uint8_t mix(std::uint8_t a, std::uint8_t b, float t)
{
    // Subtracting in float lets the difference go negative: from 200 to 100 at 0.25 gives 175.
    return static_cast<std::uint8_t>(std::lround(static_cast<float>(a) + (static_cast<float>(b) - a) * t));
}

Vertex between(const Vertex& a, const Vertex& b, float t)
{
    Vertex v;
    v.position = Vec2{a.position.x + (b.position.x - a.position.x) * t, a.position.y + (b.position.y - a.position.y) * t};
    v.u = a.u + (b.u - a.u) * t;
    v.v = a.v + (b.v - a.v) * t;
    v.color = Color4B{mix(a.color.r, b.color.r, t), mix(a.color.g, b.color.g, t), mix(a.color.b, b.color.b, t),
                      mix(a.color.a, b.color.a, t)};
    return v;
}

// The part of `polygon` on one side of the line through a and b: where
// side * cross >= 0.
ClipPolygon keepSide(const ClipPolygon& polygon, const Vec2& a, const Vec2& b, float side)
{
    ClipPolygon out;
    const std::size_t n = polygon.size();
    if (n == 0) return out;
    out.reserve(n + 2);
    // Each edge p to q adds p if it is on the kept side, then the crossing point if the ends lie
    // strictly on opposite sides. With dp = 3 and dq = −1 the crossing is at t = 3/4; opposite
    // signs keep the divisor from being 0.
    for (std::size_t i = 0; i < n; ++i) {
        const Vertex& p = polygon[i];
        const Vertex& q = polygon[(i + 1) % n];
        const float dp = side * cross(a, b, p.position);
        const float dq = side * cross(a, b, q.position);
        if (dp >= 0.0f) out.push_back(p);
        // A vertex on the line is kept as it is, not doubled.
        if ((dp > 0.0f && dq < 0.0f) || (dp < 0.0f && dq > 0.0f)) out.push_back(between(p, q, dp / (dp - dq)));
    }
    // Fewer than three points means the polygon met the line at a corner or an edge, with no area
    // to draw.
    if (out.size() < 3) out.clear();
    return out;
}

} // namespace

ClipPolygon intersectConvex(const ClipPolygon& polygon, const ClipPolygon& piece)
{
    const float winding = windingOf(piece);
    // A piece without area covers nothing, so nothing is inside it.
    if (winding == 0.0f) return {};
    ClipPolygon out = polygon;
    for (std::size_t i = 0; i < piece.size() && !out.empty(); ++i) {
        out = keepSide(out, piece[i].position, piece[(i + 1) % piece.size()].position, winding);
    }
    return out;
}

// Cutting a 4x4 square by a centred 2x2 one gives four parts, with areas adding up to 12. What
// remains in rest after the last edge is the intersection, and it is dropped.
std::vector<ClipPolygon> subtractConvex(const ClipPolygon& polygon, const ClipPolygon& piece)
{
    const float winding = windingOf(piece);
    if (winding == 0.0f) return {polygon};
    std::vector<ClipPolygon> parts;
    ClipPolygon rest = polygon;
    for (std::size_t i = 0; i < piece.size() && !rest.empty(); ++i) {
        const Vec2& a = piece[i].position;
        const Vec2& b = piece[(i + 1) % piece.size()].position;
        ClipPolygon outside = keepSide(rest, a, b, -winding);
        if (!outside.empty()) parts.push_back(std::move(outside));
        // Both calls compute the same crossing points, so neighbouring parts share their corners
        // without a gap.
        rest = keepSide(rest, a, b, winding);
    }
    return parts;
}

// With no levels the polygon comes back whole. A level without pieces hides everything, or nothing
// if inverted.
std::vector<ClipPolygon> clipToLevels(const ClipPolygon& polygon, const std::vector<ClipLevel>& levels)
{
    std::vector<ClipPolygon> current{polygon};
    for (const ClipLevel& level : levels) {
        std::vector<ClipPolygon> next;
        if (level.inverted) {
            next = current;
            for (const ClipPolygon& piece : level.pieces) {
                std::vector<ClipPolygon> cut;
                for (const ClipPolygon& part : next) {
                    for (ClipPolygon& rest : subtractConvex(part, piece)) cut.push_back(std::move(rest));
                }
                next.swap(cut);
            }
        } else {
            for (const ClipPolygon& part : current) {
                for (const ClipPolygon& piece : level.pieces) {
                    ClipPolygon inside = intersectConvex(part, piece);
                    if (!inside.empty()) next.push_back(std::move(inside));
                }
            }
        }
        current.swap(next);
        if (current.empty()) break;
    }
    return current;
}

} // namespace pw
