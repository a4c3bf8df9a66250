/*
 * Builds and tears down a world, answers its questions about current, normal and reverse through
 * the universe, and owns one counted reference to the front layer.
 */
#include "world/World.h"

#include "world/Universe.h"

namespace pw {

World* World::createBare(WorldType type)
{
    auto* world = new World();
    world->_worldType = type;
    if (!world->Node::init()) {
        // Nothing else owns the object until autorelease() below, so a failed init deletes it
        // directly.
        delete world;
        return nullptr;
    }
    world->GameEntity::initWithContext(world);
    world->autorelease();
    return world;
}

World::~World()
{
    // Components reach back into the world (and its node) while they leave.
    Universe::getInstance()->unsubscribeAllMessages(this);
    clearAllComps();
    clearAllHandlers();
    if (_frontLayer) _frontLayer->release();
}

bool World::isCurrent() const
{
    return Universe::getInstance()->getCurrentWorld() == this;
}

bool World::isNormal() const
{
    return _worldType == Universe::getInstance()->getNormalWorldType();
}

World* World::getReverseWorld() const
{
    return Universe::getInstance()->getReverseWorld(this);
}

void World::update(float dt)
{
    updateAllComps(dt);
}

void World::setFrontLayer(Node* layer)
{
    // Retaining before releasing keeps a layer alive when it is set again and this is its only
    // reference.
    if (layer) layer->retain();
    if (_frontLayer) _frontLayer->release();
    _frontLayer = layer;
}

} // namespace pw
