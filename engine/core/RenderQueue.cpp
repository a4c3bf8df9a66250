/*
 * Supplies the base queue's default view rectangle and turns a solid rectangle into one untextured
 * quad for the virtual addQuads.
 */
#include "engine/core/RenderQueue.h"

#include "engine/core/Director.h"
#include "engine/core/QuadCorners.h"

namespace pw {

Rect RenderQueue::getViewRect() const
{
    return Rect{Vec2::ZERO, Director::getInstance()->getWinSize()};
}

void RenderQueue::addColorQuad(const Rect& local, const AffineTransform& nodeToWorld, const Color4B& color)
{
    if (!isDrawing()) return;
    // White at alpha 128 becomes 128 in all four channels, since the blend below adds the source
    // colour unscaled.
    Quad quad = makeQuad(local, nodeToWorld, premultiplied(color));
    addQuads(nullptr, nullptr, BlendFunc::ALPHA_PREMULTIPLIED, &quad, 1);
}

} // namespace pw
