/*
 * Collects coloured triangles in node space and, on each draw, rebuilds them in _scratch as
 * world-space vertices for the render queue. Every shape goes through drawTriangle, so _triangles
 * always holds three corners per triangle, and shapes pile up until clear.
 */
#include "engine/render/PolygonNode.h"

namespace pw {

PolygonNode* PolygonNode::create()
{
    auto* node = new PolygonNode();
    if (!node->init()) {
        delete node;
        return nullptr;
    }
    node->autorelease();
    return node;
}

void PolygonNode::drawTriangle(const Vec2& a, const Vec2& b, const Vec2& c, const Color4B& color)
{
    _triangles.push_back({a, color});
    _triangles.push_back({b, color});
    _triangles.push_back({c, color});
}

void PolygonNode::drawPolygon(const std::vector<Vec2>& points, const Color4B& color)
{
    // Four points give triangles (0, 1, 2) and (0, 2, 3). Fewer than three add nothing, and
    // writing i + 1 < size keeps an empty list from wrapping around.
    for (std::size_t i = 1; i + 1 < points.size(); ++i) drawTriangle(points[0], points[i], points[i + 1], color);
}

void PolygonNode::drawSolidRect(const Vec2& origin, const Vec2& destination, const Color4B& color)
{
    drawPolygon({origin, {destination.x, origin.y}, destination, {origin.x, destination.y}}, color);
}

void PolygonNode::clear()
{
    _triangles.clear();
}

void PolygonNode::draw(RenderQueue& queue, const AffineTransform& nodeToWorld)
{
    if (_triangles.empty() || !queue.isDrawing()) return;
    const Color3B& tint = getDisplayedColor();
    unsigned opacity = getDisplayedOpacity();
    _scratch.clear();
    for (const Corner& corner : _triangles) {
        // Tint and opacity are applied at draw time, leaving the stored colours intact: red 200
        // under tint 128 becomes 100. Alpha must be final before premultiplied uses it.
        Color4B c{static_cast<std::uint8_t>(corner.color.r * tint.r / 255),
                  static_cast<std::uint8_t>(corner.color.g * tint.g / 255),
                  static_cast<std::uint8_t>(corner.color.b * tint.b / 255),
                  static_cast<std::uint8_t>(corner.color.a * opacity / 255)};
        _scratch.push_back({nodeToWorld.apply(corner.position), premultiplied(c), 0.0f, 0.0f});
    }
    queue.addTriangles(nullptr, nullptr, BlendFunc::ALPHA_PREMULTIPLIED, _scratch.data(), _scratch.size());
}

} // namespace pw
