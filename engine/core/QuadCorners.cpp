/*
 * Computes where a picture's corners lie in its texture and pairs them with the transformed
 * corners of a local rectangle. Texture coordinates are always named by the upright picture's
 * corners, so flipping and quad building need no special case for rotated storage.
 */
#include "engine/core/QuadCorners.h"

#include <utility>

namespace pw {

QuadTexCoords QuadTexCoords::forTextureRect(const Rect& rect, bool rotated, float textureWidth, float textureHeight)
{
    // An unknown or zero size divides by 1, which avoids a division by zero and leaves the
    // coordinates in pixels.
    float texW = textureWidth > 0.0f ? textureWidth : 1.0f;
    float texH = textureHeight > 0.0f ? textureHeight : 1.0f;
    float w = rect.size.width;
    float h = rect.size.height;
    QuadTexCoords c;
    if (!rotated) {
        float left = rect.getMinX() / texW, right = rect.getMaxX() / texW;
        float top = rect.getMinY() / texH, bottom = rect.getMaxY() / texH;
        c.bottomLeft = {left, bottom};
        c.bottomRight = {right, bottom};
        c.topLeft = {left, top};
        c.topRight = {right, top};
    } else {
        // Stored a quarter turn clockwise: the picture's top edge runs down the
        // right side of the stored area.
        float left = rect.getMinX() / texW, right = (rect.getMinX() + h) / texW;
        // Width and height trade places: a 30x40 rect at (10, 20) in a 100x100 texture spans u 0.1
        // to 0.5 and v 0.2 to 0.5.
        float top = rect.getMinY() / texH, bottom = (rect.getMinY() + w) / texH;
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
