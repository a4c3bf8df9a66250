/*
 * Ties the surface layer to its world: attaching registers it there, entering makes it a node
 * child, and exiting undoes both.
 */
#include "world/SurfaceLayer.h"

#include "world/World.h"

namespace pw {

SurfaceLayer* SurfaceLayer::create()
{
    auto* layer = new SurfaceLayer();
    if (!layer->Node::init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

SurfaceLayer::~SurfaceLayer()
{
    clearAllComps();
    clearAllHandlers();
}

void SurfaceLayer::onCompAttach(World* owner)
{
    Comp<World>::onCompAttach(owner);
    GameEntity::initWithContext(owner);
    if (owner) owner->bindSurfaceLayer(this);
}

void SurfaceLayer::onCompEnter()
{
    if (World* world = getOwner()) world->addChild(this);
}

void SurfaceLayer::onCompExit()
{
    if (World* world = getOwner()) {
        // Another layer may have been bound since, so only this layer's own binding is cleared.
        if (world->getSurfaceLayer() == this) world->bindSurfaceLayer(nullptr);
    }
    Node::removeFromParent();
}

} // namespace pw
