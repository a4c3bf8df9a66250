// Solid triangles in one colour: the wedges and shapes used as clipping stencils
// and simple fills. Points are in the node's own space.
#pragma once

#include <vector>

#include "engine/core/Node.h"
#include "engine/core/RenderQueue.h"

namespace pw {

class PolygonNode : public Node {
public:
    static PolygonNode* create();

    // A filled triangle in the node's colour times `color`.
    void drawTriangle(const Vec2& a, const Vec2& b, const Vec2& c, const Color4B& color);
    // A convex polygon, fanned from its first point.
    void drawPolygon(const std::vector<Vec2>& points, const Color4B& color);
    void drawSolidRect(const Vec2& origin, const Vec2& destination, const Color4B& color);
    void clear();
    std::size_t getTriangleCount() const { return _triangles.size() / 3; }

    void draw(RenderQueue& queue, const AffineTransform& nodeToWorld) override;

protected:
    PolygonNode() = default;

private:
    struct Corner {
        Vec2 position;
        Color4B color;
    };
    std::vector<Corner> _triangles;
    std::vector<Vertex> _scratch;
};

} // namespace pw
