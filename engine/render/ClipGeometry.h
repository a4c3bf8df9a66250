// Clipping by geometry instead of a stencil buffer: a clip is a list of convex
// pieces (the quads and triangles its stencil node draws, in world space), and
// what is drawn inside it is cut to those pieces before it reaches GL, each
// vertex's colour and texture coordinate carried along the cut edges. A pixel
// is then drawn exactly where its centre lies in the content and in the clip,
// as the stencil test drew it. The renderer needs no depth or stencil buffer,
// which lets a software rasterizer fill opaque layers on its fast path.
#pragma once

#include <vector>

#include "engine/core/RenderQueue.h"

namespace pw {

// A convex polygon of vertices (counter-clockwise or clockwise, either).
using ClipPolygon = std::vector<Vertex>;

// The part of `polygon` inside `piece` (convex): empty when they do not meet.
ClipPolygon intersectConvex(const ClipPolygon& polygon, const ClipPolygon& piece);

// The parts of `polygon` outside `piece`, as convex polygons that do not
// overlap: the polygon cut by each of the piece's edges in turn.
std::vector<ClipPolygon> subtractConvex(const ClipPolygon& polygon, const ClipPolygon& piece);

// One level of clipping: its pieces, and whether it shows what lies outside them.
struct ClipLevel {
    std::vector<ClipPolygon> pieces;
    bool inverted = false;
};

// `polygon` cut to every level (each level: inside any of its pieces, or
// outside all of them when inverted). Pieces of one level that overlap draw
// their overlap twice.
std::vector<ClipPolygon> clipToLevels(const ClipPolygon& polygon, const std::vector<ClipLevel>& levels);

} // namespace pw
