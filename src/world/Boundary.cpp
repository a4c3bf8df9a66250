#include "world/Boundary.h"

#include "data/EntityType.h"
#include "physics/RigidbodyComp.h"

namespace pw {

Boundary* Boundary::create(const Size& size)
{
    auto* boundary = new Boundary();
    if (!boundary->Node::init()) {
        delete boundary;
        return nullptr;
    }
    boundary->setContentSize(size);
    boundary->autorelease();
    return boundary;
}

Boundary::~Boundary()
{
    // The anchor's body goes back to the physics system while we are whole.
    clearAllComps();
    clearAllHandlers();
}

void Boundary::onEntityCreate()
{
    if (_anchor || !getPhysicsSystem()) return;
    _anchor = RigidbodyComp::create(b2_staticBody, Vec2{});
    if (!_anchor) return;
    addComp(_anchor);
    // The map's edges are walls: whatever walks off a side the terrain leaves
    // open stops there instead of falling out of the world. They collide as
    // blocks do.
    _anchor->setMaskAndCategoryBitsForAll(generateDefaultMaskBits(EntityType::Block),
                                          generateDefaultCategoryBits(EntityType::Block));
    _anchor->createEdgeBox(getContentSize(), Vec2{}, 1.0f);
    _anchor->setFrictionForAll(0.01f);
}

void Boundary::releaseAnchor()
{
    clearAllComps();
    _anchor = nullptr;
}

b2Body* Boundary::getAnchorBody() const
{
    return _anchor ? _anchor->getBody() : nullptr;
}

} // namespace pw
