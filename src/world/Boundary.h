// The world's border as an entity: a node as large as the map, child of the
// terrain. It also carries the terrain's static anchor body, the fixed end of
// joints that pin something to the terrain itself (the hidden hero twin).
#pragma once

#include "engine/base/Size.h"
#include "engine/core/Node.h"
#include "world/GameEntity.h"

class b2Body;

namespace pw {

class RigidbodyComp;

class Boundary : public GameEntity, public Node {
public:
    // Autoreleased; content size `size` in points.
    static Boundary* create(const Size& size);
    ~Boundary() override;

    // Attaches the anchor body: a static body without fixtures at the map's
    // origin, in the world's physics system (none without one).
    void onEntityCreate() override;

    RigidbodyComp* getAnchorRigidbody() const { return _anchor; }
    // Gives the body back to the physics system now (the terrain is leaving
    // while the physics system is still there).
    void releaseAnchor();
    // Null before onEntityCreate or without a physics system.
    b2Body* getAnchorBody() const;

protected:
    Boundary() = default;

private:
    RigidbodyComp* _anchor = nullptr;
};

} // namespace pw
