// The edges of a block's box on its rigid body. Each side is a separate edge
// so that a block touching its neighbours keeps only its exposed sides, and a
// body sliding along a row of blocks meets no inner corner.
#include "components/box/BoxFrameComp.h"

#include <box2d/box2d.h>

#include "physics/RigidbodyComp.h"

namespace pw {

namespace {

// Low enough that units slide along walls instead of sticking to them.
constexpr float kEdgeFriction = 0.01f;

} // namespace

BoxFrameComp* BoxFrameComp::create(const Size& size)
{
    auto* comp = new BoxFrameComp();
    if (!comp->init(size)) {
        delete comp;
        return nullptr;
    }
    return comp;
}

bool BoxFrameComp::init(const Size& size)
{
    _boxSize = size;
    return true;
}

void BoxFrameComp::onCompExit()
{
    for (int side = 0; side < kSideCount; ++side) removeEdgeFixture(static_cast<Direction>(side));
}

RigidbodyComp* BoxFrameComp::findRigidbody() const
{
    GameEntity* owner = getOwner();
    return owner ? owner->getComp<RigidbodyComp>() : nullptr;
}

int BoxFrameComp::sideIndex(Direction direction)
{
    int index = static_cast<int>(direction);
    return index >= 0 && index < kSideCount ? index : -1;
}

bool BoxFrameComp::isEdgeAlive(int side) const
{
    b2Fixture* edge = _edges[static_cast<std::size_t>(side)];
    if (edge == nullptr) return false;
    RigidbodyComp* rigidbody = findRigidbody();
    b2Body* body = rigidbody ? rigidbody->getBody() : nullptr;
    if (body == nullptr || body != _edgeBodies[static_cast<std::size_t>(side)]) return false;
    // The body is the one the edge was built on: the edge lives while the
    // body still lists it.
    for (b2Fixture* f = body->GetFixtureList(); f != nullptr; f = f->GetNext()) {
        if (f == edge) return true;
    }
    return false;
}

b2Fixture* BoxFrameComp::getEdgeFixture(Direction direction) const
{
    int side = sideIndex(direction);
    if (side < 0 || !isEdgeAlive(side)) return nullptr;
    return _edges[static_cast<std::size_t>(side)];
}

b2Fixture* BoxFrameComp::buildEdgeFixture(Direction direction)
{
    int side = sideIndex(direction);
    if (side < 0) return nullptr;
    RigidbodyComp* rigidbody = findRigidbody();
    if (rigidbody == nullptr || rigidbody->getBody() == nullptr) return nullptr;
    removeEdgeFixture(direction);
    // A side that could not be removed (inside a step) is kept, not doubled.
    if (_edges[static_cast<std::size_t>(side)] != nullptr) return nullptr;

    // Corners counter-clockwise from the lower right; side d runs from corner
    // d to corner d + 1, which is the order of Right, Up, Left, Down.
    float w = _boxSize.width * 0.5f;
    float h = _boxSize.height * 0.5f;
    const Vec2 corners[kSideCount] = {{w, -h}, {w, h}, {-w, h}, {-w, -h}};
    b2Fixture* edge = rigidbody->createEdge(corners[side], corners[(side + 1) % kSideCount]);
    if (edge == nullptr) return nullptr;
    edge->SetFriction(kEdgeFriction);
    _edges[static_cast<std::size_t>(side)] = edge;
    _edgeBodies[static_cast<std::size_t>(side)] = rigidbody->getBody();
    return edge;
}

void BoxFrameComp::removeEdgeFixture(Direction direction)
{
    int side = sideIndex(direction);
    if (side < 0) return;
    auto index = static_cast<std::size_t>(side);
    if (_edges[index] == nullptr) return;
    if (isEdgeAlive(side)) {
        if (!findRigidbody()->destroyFixture(_edges[index])) return;
    }
    _edges[index] = nullptr;
    _edgeBodies[index] = nullptr;
}

void BoxFrameComp::updateFixtures()
{
    for (int side = 0; side < kSideCount; ++side) buildEdgeFixture(static_cast<Direction>(side));
}

} // namespace pw
