// An entity's overlap box and its registration with its world's detector.
#include "physics/AABBComp.h"

#include "engine/core/Node.h"
#include "physics/AABBSystem.h"
#include "world/World.h"

namespace pw {

AABBComp* AABBComp::create(Node* model, const Size& extendSize, bool ignoreParent)
{
    auto* comp = new AABBComp();
    if (!comp->init(model, extendSize, ignoreParent)) {
        delete comp;
        return nullptr;
    }
    return comp;
}

bool AABBComp::init(Node* model, const Size& extendSize, bool ignoreParent)
{
    _model = model;
    _extendSize = extendSize;
    _ignoreParent = ignoreParent;
    return true;
}

void AABBComp::onCompEnter()
{
    GameEntity* owner = getOwner();
    World* world = owner ? owner->getWorld() : nullptr;
    AABBSystem* system = world ? world->getAABBSystem() : nullptr;
    // addAABB() fills in _system; without an owner, world or system the box stays unregistered.
    if (system) system->addAABB(this);
}

void AABBComp::onCompExit()
{
    // Uses the system that took the box, which is null if that system detached first, so either
    // may leave before the other.
    if (_system) _system->removeAABB(this);
    _system = nullptr;
}

Rect AABBComp::getAABB() const
{
    if (_model == nullptr) return Rect::ZERO;
    Rect box = _model->getBoundingBox();
    if (!_ignoreParent) {
        if (const Node* parent = _model->getParent()) box = parent->getNodeToParentTransform().apply(box);
    }
    if (!(_extendSize == Size::ZERO)) {
        // The origin moves by one extent and the size grows by two, keeping the centre: origin
        // (10, 10), size 20 by 20, extended by (2, 3), gives origin (8, 7), size 24 by 26.
        box.origin = box.origin - Vec2{_extendSize.width, _extendSize.height};
        box.size = box.size + _extendSize * 2.0f;
    }
    return box;
}

} // namespace pw
