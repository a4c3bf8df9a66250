// Clips cut by geometry: the parts kept have the area the stencil test would
// have drawn, never overlap, and carry texture coordinates and colours along
// the cut edges.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/render/ClipGeometry.h"

using namespace pw;

namespace {

// A rectangle, counter-clockwise, with u running 0..1 across it and the red
// channel 0..200 across it.
ClipPolygon rect(float x0, float y0, float x1, float y1, bool clockwise = false)
{
    auto vertex = [&](float x, float y) {
        Vertex v;
        v.position = Vec2{x, y};
        const float t = (x - x0) / (x1 - x0);
        v.u = t;
        v.v = (y - y0) / (y1 - y0);
        v.color = Color4B{static_cast<std::uint8_t>(std::lround(200.0f * t)), 0, 0, 255};
        return v;
    };
    ClipPolygon p{vertex(x0, y0), vertex(x1, y0), vertex(x1, y1), vertex(x0, y1)};
    if (clockwise) std::reverse(p.begin(), p.end());
    return p;
}

double area(const ClipPolygon& p)
{
    double twice = 0.0;
    for (std::size_t i = 0; i < p.size(); ++i) {
        const Vec2& a = p[i].position;
        const Vec2& b = p[(i + 1) % p.size()].position;
        twice += static_cast<double>(a.x) * b.y - static_cast<double>(b.x) * a.y;
    }
    return std::fabs(twice) / 2.0;
}

double totalArea(const std::vector<ClipPolygon>& parts)
{
    double sum = 0.0;
    for (const ClipPolygon& p : parts) sum += area(p);
    return sum;
}

// Whether a point lies inside any part (each convex), counting how many.
int coverCount(const std::vector<ClipPolygon>& parts, float x, float y)
{
    int count = 0;
    for (const ClipPolygon& p : parts) {
        bool pos = false, neg = false;
        for (std::size_t i = 0; i < p.size(); ++i) {
            const Vec2& a = p[i].position;
            const Vec2& b = p[(i + 1) % p.size()].position;
            const float c = (b.x - a.x) * (y - a.y) - (b.y - a.y) * (x - a.x);
            pos = pos || c > 0.0f;
            neg = neg || c < 0.0f;
        }
        if (!(pos && neg)) ++count;
    }
    return count;
}

} // namespace

TEST(ClipGeometryTest, CutsKeepTheAreaTheStencilWouldDraw)
{
    struct Case {
        const char* name;
        std::vector<ClipLevel> levels;
        double expected;
    };
    const ClipPolygon content = rect(0, 0, 10, 10);
    const std::vector<Case> cases = {
        {"no clip", {}, 100.0},
        {"inside an overlapping square", {{{rect(5, 5, 15, 15)}, false}}, 25.0},
        {"inside a clockwise square", {{{rect(5, 5, 15, 15, true)}, false}}, 25.0},
        {"outside it (inverted)", {{{rect(5, 5, 15, 15)}, true}}, 75.0},
        {"inside a square that misses", {{{rect(20, 20, 30, 30)}, false}}, 0.0},
        {"outside a square that covers all", {{{rect(-1, -1, 11, 11)}, true}}, 0.0},
        {"outside a hole in the middle", {{{rect(3, 3, 7, 7)}, true}}, 84.0},
        {"inside one level, outside the next", {{{rect(0, 0, 6, 10)}, false}, {{rect(2, 2, 4, 4)}, true}}, 56.0},
        {"outside two holes", {{{rect(1, 1, 3, 3), rect(6, 6, 9, 9)}, true}}, 87.0},
        {"a piece with no area clips all away", {{{ClipPolygon{rect(0, 0, 1, 1)[0], rect(0, 0, 1, 1)[0], rect(0, 0, 1, 1)[0]}}, false}}, 0.0},
    };
    for (const Case& c : cases) {
        const std::vector<ClipPolygon> parts = clipToLevels(content, c.levels);
        EXPECT_NEAR(totalArea(parts), c.expected, 1e-3) << c.name;
        for (const ClipPolygon& p : parts) EXPECT_GE(p.size(), 3u) << c.name;
    }
}

TEST(ClipGeometryTest, PartsOutsideAPieceNeverOverlap)
{
    // A hole and a diamond: every sample point of the content is drawn once
    // where it is outside the piece and never where it is inside.
    const ClipPolygon content = rect(0, 0, 10, 10);
    Vertex top, right, bottom, left;
    top.position = Vec2{5, 9};
    right.position = Vec2{9, 5};
    bottom.position = Vec2{5, 1};
    left.position = Vec2{1, 5};
    for (const ClipPolygon& piece : {rect(3, 3, 7, 7), ClipPolygon{bottom, right, top, left}}) {
        const std::vector<ClipPolygon> parts = subtractConvex(content, piece);
        // Sample points off every line the cuts run along.
        for (float y = 0.19f; y < 10.0f; y += 0.5f) {
            for (float x = 0.27f; x < 10.0f; x += 0.5f) {
                const bool inPiece = coverCount({piece}, x, y) > 0;
                EXPECT_EQ(coverCount(parts, x, y), inPiece ? 0 : 1) << x << "," << y;
            }
        }
    }
}

TEST(ClipGeometryTest, CutEdgesCarryTextureAndColour)
{
    // Cut at x = 5 of a picture whose u runs 0..1 and red 0..200 across it.
    const ClipPolygon inside = intersectConvex(rect(0, 0, 10, 10), rect(5, -1, 20, 11));
    ASSERT_FALSE(inside.empty());
    for (const Vertex& v : inside) {
        EXPECT_NEAR(v.u, v.position.x / 10.0f, 1e-5f);
        EXPECT_NEAR(v.v, v.position.y / 10.0f, 1e-5f);
        EXPECT_NEAR(v.color.r, 20.0f * v.position.x, 1.0f);
        EXPECT_EQ(v.color.a, 255);
    }
}
