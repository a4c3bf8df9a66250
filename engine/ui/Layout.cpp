/*
 * Draws a rectangle filled with a tinted colour, a picture or both, and can limit the drawing of
 * itself and its children to that rectangle. visit sets up the clip when one applies and hands
 * over to visitContent, which a subclass can override without handling the clip itself. A clone
 * starts as a fresh panel from createCloneInstance and takes its settings through
 * copyOwnProperties.
 */
#include "engine/ui/Layout.h"

#include "engine/render/GLRenderer.h"

namespace pw {

Layout::Layout()
{
    // Panels are placed by their lower-left corner, as layout editors show them.
    setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
}

Layout* Layout::create()
{
    auto* layout = new Layout();
    if (!layout->init()) {
        delete layout;
        return nullptr;
    }
    layout->autorelease();
    return layout;
}

void Layout::setBackGroundColor(const Color3B& color)
{
    _backgroundColor = color;
    _colorType = BackGroundColorType::SOLID;
}

bool Layout::setBackGroundImage(const std::string& pictureName)
{
    return _backgroundImage.load(pictureName);
}

void Layout::draw(RenderQueue& queue, const AffineTransform& nodeToWorld)
{
    if (!queue.isDrawing()) return;
    Rect area{Vec2::ZERO, getContentSize()};
    const Color3B& tint = getDisplayedColor();
    if (_colorType == BackGroundColorType::SOLID) {
        // Channels are scaled with 255 as full strength: 200 under a tint of 128 gives 200 * 128 /
        // 255 = 100. The products are computed as int, so they fit before the division.
        Color4B color{static_cast<std::uint8_t>(_backgroundColor.r * tint.r / 255),
                      static_cast<std::uint8_t>(_backgroundColor.g * tint.g / 255),
                      static_cast<std::uint8_t>(_backgroundColor.b * tint.b / 255),
                      static_cast<std::uint8_t>(_backgroundOpacity * getDisplayedOpacity() / 255)};
        queue.addColorQuad(area, nodeToWorld, color);
    }
    _backgroundImage.draw(queue, area, nodeToWorld, Color4B{tint, getDisplayedOpacity()});
}

void Layout::visit(RenderQueue& queue, const AffineTransform& parentToWorld)
{
    if (!isVisible()) return;
    // Only a GL queue clips; the headless one draws nothing anyway.
    auto* renderer = _clippingEnabled ? dynamic_cast<GLRenderer*>(&queue) : nullptr;
    if (!renderer) {
        visitContent(queue, parentToWorld);
        return;
    }
    AffineTransform toWorld = getNodeToParentTransform().then(parentToWorld);
    // The order matters: the quad drawn between beginClip and beginClipContent gives the clip its
    // shape, and endClip must follow the content. visitContent gets parentToWorld, because toWorld
    // already includes this node's own transform.
    renderer->beginClip(false);
    queue.addColorQuad(Rect{Vec2::ZERO, getContentSize()}, toWorld, Color4B::WHITE);
    renderer->beginClipContent();
    visitContent(queue, parentToWorld);
    renderer->endClip();
}

void Layout::visitContent(RenderQueue& queue, const AffineTransform& parentToWorld)
{
    Widget::visit(queue, parentToWorld);
}

Widget* Layout::createCloneInstance() const
{
    return Layout::create();
}

void Layout::copyOwnProperties(const Widget& model)
{
    // The cast is unchecked, so model must be a Layout.
    const auto& layout = static_cast<const Layout&>(model);
    _colorType = layout._colorType;
    _backgroundColor = layout._backgroundColor;
    _backgroundOpacity = layout._backgroundOpacity;
    _backgroundImage = layout._backgroundImage;
    _clippingEnabled = layout._clippingEnabled;
}

} // namespace pw
