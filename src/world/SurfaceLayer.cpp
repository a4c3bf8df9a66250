/*
 * Builds the culled node for block surfaces and ties it to its world: attaching binds it there,
 * entering makes it a child node, and exiting undoes both.
 */
#include "world/SurfaceLayer.h"

#include "world/GameTerrain.h"
#include "world/World.h"

namespace pw {

SurfaceLayer* SurfaceLayer::create()
{
    auto* layer = new SurfaceLayer();
    if (!layer->Node::init()) {
        delete layer;
        return nullptr;
    }
    // A block's edge dressing reaches a block and a half from its centre.
    layer->enableChildCulling(GameTerrain::kCullingBucket, 128.0f);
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
        // Another layer may have been bound since this one attached; the check keeps that newer
        // binding from being cleared.
        if (world->getSurfaceLayer() == this) world->bindSurfaceLayer(nullptr);
    }
    Node::removeFromParent();
}

} // namespace pw
