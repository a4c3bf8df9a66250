/*
 * Turns a solid local rectangle into one premultiplied, untextured quad and queues it, doing
 * nothing when the queue isn't drawing.
 */
#include "engine/core/RenderQueue.h"

#include "engine/core/QuadCorners.h"

namespace pw {

void RenderQueue::addColorQuad(const Rect& local, const AffineTransform& nodeToWorld, const Color4B& color)
{
    if (!isDrawing()) return;
    Quad quad = makeQuad(local, nodeToWorld, premultiplied(color));
    addQuads(nullptr, nullptr, BlendFunc::ALPHA_PREMULTIPLIED, &quad, 1);
}

} // namespace pw
