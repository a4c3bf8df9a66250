#include "engine/core/QuadCorners.h"

#include <utility>

namespace pw {

namespace {

// A picture cut from a sheet is drawn with linear filtering, usually scaled
// down: a sample on its last row or column would blend in the neighbouring
// picture of the sheet and leave a one-pixel line beside it. An edge that lies
// inside the texture is therefore pulled in by half a texel, so that no sample
// reaches across it; an edge on the texture's own border is left alone (the
// texture clamps there).
struct TexelSpan {
    float low;
    float high;
};

TexelSpan insetSpan(float low, float high, float extent)
{
    constexpr float kHalfTexel = 0.5f;
    if (high - low <= 2.0f * kHalfTexel) return {low, high};
    if (low > 0.0f) low += kHalfTexel;
    if (high < extent) high -= kHalfTexel;
    return {low, high};
}

} // namespace

QuadTexCoords QuadTexCoords::forTextureRect(const Rect& rect, bool rotated, float textureWidth, float textureHeight)
{
    float texW = textureWidth > 0.0f ? textureWidth : 1.0f;
    float texH = textureHeight > 0.0f ? textureHeight : 1.0f;
    float w = rect.size.width;
    float h = rect.size.height;
    QuadTexCoords c;
    if (!rotated) {
        const TexelSpan across = insetSpan(rect.getMinX(), rect.getMaxX(), texW);
        const TexelSpan down = insetSpan(rect.getMinY(), rect.getMaxY(), texH);
        float left = across.low / texW, right = across.high / texW;
        float top = down.low / texH, bottom = down.high / texH;
        c.bottomLeft = {left, bottom};
        c.bottomRight = {right, bottom};
        c.topLeft = {left, top};
        c.topRight = {right, top};
    } else {
        // Stored a quarter turn clockwise: the picture's top edge runs down the
        // right side of the stored area.
        const TexelSpan across = insetSpan(rect.getMinX(), rect.getMinX() + h, texW);
        const TexelSpan down = insetSpan(rect.getMinY(), rect.getMinY() + w, texH);
        float left = across.low / texW, right = across.high / texW;
        float top = down.low / texH, bottom = down.high / texH;
        c.topLeft = {right, top};
        c.topRight = {right, bottom};
        c.bottomLeft = {left, top};
        c.bottomRight = {left, bottom};
    }
    return c;
}

QuadTexCoords QuadTexCoords::flipped(bool horizontally, bool vertically) const
{
    QuadTexCoords c = *this;
    if (horizontally) {
        std::swap(c.bottomLeft, c.bottomRight);
        std::swap(c.topLeft, c.topRight);
    }
    if (vertically) {
        std::swap(c.bottomLeft, c.topLeft);
        std::swap(c.bottomRight, c.topRight);
    }
    return c;
}

Quad makeQuad(const Rect& local, const AffineTransform& nodeToWorld, const Color4B& color, const QuadTexCoords& coords)
{
    Quad quad;
    // Local y grows upward while v grows downward, so the minimum y goes with the bottom
    // coordinates.
    quad.bottomLeft = {nodeToWorld.apply(Vec2{local.getMinX(), local.getMinY()}), color, coords.bottomLeft.u,
                       coords.bottomLeft.v};
    quad.bottomRight = {nodeToWorld.apply(Vec2{local.getMaxX(), local.getMinY()}), color, coords.bottomRight.u,
                        coords.bottomRight.v};
    quad.topLeft = {nodeToWorld.apply(Vec2{local.getMinX(), local.getMaxY()}), color, coords.topLeft.u,
                    coords.topLeft.v};
    quad.topRight = {nodeToWorld.apply(Vec2{local.getMaxX(), local.getMaxY()}), color, coords.topRight.u,
                     coords.topRight.v};
    return quad;
}

} // namespace pw
