#include "world/Boundary.h"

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
    if (_anchor) addComp(_anchor);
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
