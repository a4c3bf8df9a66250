// Layers: a plain full-screen grouping node, and a solid colour rectangle of any
// size used for dim backgrounds, fade covers and stencils. LayerColor is meant to
// be subclassed (terrain block groups draw as coloured layers).
#pragma once

#include "engine/base/Color.h"
#include "engine/core/Node.h"

namespace pw {

class Layer : public Node {
public:
    static Layer* create();

protected:
    Layer() = default;
    bool init() override;
};

class LayerColor : public Layer {
public:
    // Covers the design size.
    static LayerColor* create(const Color4B& color);
    static LayerColor* create(const Color4B& color, float width, float height);

    void changeWidth(float width);
    void changeHeight(float height);
    void changeWidthAndHeight(float width, float height);

    void draw(RenderQueue& queue, const AffineTransform& nodeToWorld) override;

protected:
    LayerColor() = default;
    bool initWithColor(const Color4B& color, float width, float height);
};

} // namespace pw
