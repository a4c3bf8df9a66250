/*
 * Turns a frame size and a design size into scale factors, then derives the visible area, the
 * viewport and point conversion from them on demand. Both setters end in updateScale, so the
 * factors follow whichever input changed last.
 */
#include "engine/core/View.h"

#include <algorithm>

namespace pw {

void View::setFrameSize(const Size& frame)
{
    _frameSize = frame;
    updateScale();
}

void View::setDesignResolutionSize(const Size& design, ResolutionPolicy policy)
{
    if (design.width <= 0.0f || design.height <= 0.0f) return;
    _designSize = design;
    _policy = policy;
    updateScale();
}

void View::updateScale()
{
    if (_frameSize.width <= 0.0f || _frameSize.height <= 0.0f) {
        // A minimised window reports zero size; keep the last usable scale.
        return;
    }
    float rx = _frameSize.width / _designSize.width;
    float ry = _frameSize.height / _designSize.height;
    switch (_policy) {
    case ResolutionPolicy::NoBorder: _scaleX = _scaleY = std::max(rx, ry); break;
    case ResolutionPolicy::ShowAll: _scaleX = _scaleY = std::min(rx, ry); break;
    case ResolutionPolicy::ExactFit: _scaleX = rx; _scaleY = ry; break;
    }
}

Size View::getVisibleSize() const
{
    if (_policy != ResolutionPolicy::NoBorder) return _designSize;
    // A 1000 by 1000 frame over a 1280 by 720 design has ratios 0.78 and 1.39. NoBorder takes
    // 1.39, so 720 by 720 of the design is visible.
    return {std::min(_designSize.width, _frameSize.width / _scaleX),
            std::min(_designSize.height, _frameSize.height / _scaleY)};
}

Vec2 View::getVisibleOrigin() const
{
    Size visible = getVisibleSize();
    return {(_designSize.width - visible.width) * 0.5f, (_designSize.height - visible.height) * 0.5f};
}

Rect View::getViewportRect() const
{
    float w = _designSize.width * _scaleX;
    float h = _designSize.height * _scaleY;
    return {(_frameSize.width - w) * 0.5f, (_frameSize.height - h) * 0.5f, w, h};
}

Vec2 View::frameToDesign(const Vec2& framePoint) const
{
    Rect viewport = getViewportRect();
    // Window y runs down and design y runs up, so y is flipped before the viewport offset is
    // removed.
    float yUp = _frameSize.height - framePoint.y;
    return {(framePoint.x - viewport.origin.x) / _scaleX, (yUp - viewport.origin.y) / _scaleY};
}

} // namespace pw
