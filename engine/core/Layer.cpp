/*
 * Creates layers in two steps, construction and then init, and hands back an autoreleased object
 * or null when init fails. LayerColor stores its fill as the node's ordinary colour, opacity and
 * content size, so the inherited setters and cascading affect what draw puts in the queue.
 */
#include "engine/core/Layer.h"

#include "engine/core/Director.h"
#include "engine/core/RenderQueue.h"

namespace pw {

Layer* Layer::create()
{
    Layer* layer = new Layer();
    if (layer->init()) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

bool Layer::init()
{
    if (!Node::init()) return false;
    // The design size is read once; a later change to the view does not resize the layer.
    setContentSize(Director::getInstance()->getWinSize());
    return true;
}

LayerColor* LayerColor::create(const Color4B& color)
{
    Size win = Director::getInstance()->getWinSize();
    return create(color, win.width, win.height);
}

LayerColor* LayerColor::create(const Color4B& color, float width, float height)
{
    LayerColor* layer = new LayerColor();
    if (layer->initWithColor(color, width, height)) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

bool LayerColor::initWithColor(const Color4B& color, float width, float height)
{
    if (!Layer::init()) return false;
    setColor(Color3B{color.r, color.g, color.b});
    setOpacity(color.a);
    // Must follow Layer::init, which sets the full design size that this replaces.
    setContentSize(Size{width, height});
    return true;
}

void LayerColor::changeWidth(float width)
{
    setContentSize(Size{width, getContentSize().height});
}

void LayerColor::changeHeight(float height)
{
    setContentSize(Size{getContentSize().width, height});
}

void LayerColor::changeWidthAndHeight(float width, float height)
{
    setContentSize(Size{width, height});
}

void LayerColor::draw(RenderQueue& queue, const AffineTransform& nodeToWorld)
{
    // The rectangle starts at zero because nodeToWorld already includes the anchor offset and
    // position.
    queue.addColorQuad(Rect{Vec2::ZERO, getContentSize()}, nodeToWorld,
                       Color4B{getDisplayedColor(), getDisplayedOpacity()});
}

} // namespace pw
