#include "engine/core/RenderQueue.h"

namespace pw {

void RenderQueue::addColorQuad(const Rect& local, const AffineTransform& nodeToWorld, const Color4B& color)
{
    if (!isDrawing()) return;
    Color4B c = premultiplied(color);
    Quad quad;
    quad.bottomLeft = {nodeToWorld.apply(Vec2{local.getMinX(), local.getMinY()}), c, 0.0f, 1.0f};
    quad.bottomRight = {nodeToWorld.apply(Vec2{local.getMaxX(), local.getMinY()}), c, 1.0f, 1.0f};
    quad.topLeft = {nodeToWorld.apply(Vec2{local.getMinX(), local.getMaxY()}), c, 0.0f, 0.0f};
    quad.topRight = {nodeToWorld.apply(Vec2{local.getMaxX(), local.getMaxY()}), c, 1.0f, 0.0f};
    addQuads(nullptr, nullptr, BlendFunc::ALPHA_PREMULTIPLIED, &quad, 1);
}

} // namespace pw
