// The rigid body of one entity: owns its physics body, builds its fixtures from
// scene sizes, converts between scene points and physics metres and keeps the
// entity's node and its body in step every frame.
#pragma once

#include <box2d/box2d.h>

#include <cstdint>
#include <functional>
#include <utility>

#include "data/GameData.h"
#include "engine/base/Size.h"
#include "engine/base/Vec2.h"
#include "framework/Comp.h"
#include "world/GameEntity.h"

namespace pw {

class Node;
class PhysicsSystem;

class RigidbodyComp : public Comp<GameEntity> {
    PW_COMP_RTTI(Comp<GameEntity>)

public:
    enum class SynchronizeType : int {
        None = 0,
        BodyLeading = 1, // the node follows the body
        NodeLeading = 2, // the body follows the node
    };
    // (contact, the manifold the library hands over); the post-solve one is
    // stored for callers but never called, since post-solve does nothing.
    using SolveFunc = std::function<void(b2Contact*, const b2Manifold*)>;

    // A definition with the library's defaults at `position` (points). The
    // component is not attached: add it to an entity, whose world's physics
    // system then creates the body.
    static RigidbodyComp* create(b2BodyType bodyType, const Vec2& position);
    // The definition is copied; its position is in metres already.
    static RigidbodyComp* create(const b2BodyDef& bodyDef);
    // "bodyType" (int 0 static, 1 kinematic, 2 dynamic; default 0, anything
    // else is logged and read as static) at (0, 0), and "sizeFactor" (size,
    // default (1, 1)). A null record gives a static body.
    static RigidbodyComp* create(const GameDataPtr& data);

    // Copies the definition; static bodies get NodeLeading, the others BodyLeading.
    bool init(const b2BodyDef& bodyDef);

    ~RigidbodyComp() override;

    // The body is created here, in the owner's world's physics system; with no
    // physics system there is no body and every fixture call returns null.
    // Inside a step the body is created right after the step.
    void onCompEnter() override;
    void onCompUpdate(float dt) override;
    // Outside a step the body is destroyed at once; inside one it loses its
    // component now and is destroyed right after the step.
    void onCompExit() override;

    virtual bool getEnableCollideMessage() const { return _enableCollideMessage; }
    virtual void setEnableCollideMessage(bool enable) { _enableCollideMessage = enable; }
    virtual SynchronizeType getSynchronizeType() const { return _synchronizeType; }
    virtual void setSynchronizeType(SynchronizeType type) { _synchronizeType = type; }
    virtual const Size& getSizeFactor() const { return _sizeFactor; }
    virtual void setSizeFactor(const Size& factor) { _sizeFactor = factor; }
    virtual const SolveFunc& getPreSolveFunc() const { return _preSolveFunc; }
    virtual void setPreSolveFunc(SolveFunc func) { _preSolveFunc = std::move(func); }
    virtual const SolveFunc& getPostSolveFunc() const { return _postSolveFunc; }
    virtual void setPostSolveFunc(SolveFunc func) { _postSolveFunc = std::move(func); }

    // Shorthand for setEnableCollideMessage(true).
    void enableCollideMessage() { setEnableCollideMessage(true); }

    // ---- units: 64 points per metre ----
    static Vec2 convertToPointVector(const b2Vec2& vector);
    static b2Vec2 convertToB2Vec2(const Vec2& point);
    static float multPTM(float metres);
    static float divPTM(float points);

    // ---- the body ----
    // Null before the component entered, without a physics system, or while a
    // creation waits for the end of a step.
    b2Body* getBody() const { return _body; }
    const b2BodyDef& getBodyDef() const { return _bodyDef; }
    b2BodyType getBodyType() const;
    // The owner as a scene node (set on enter), or null.
    Node* getNode() const { return _node; }
    GameEntity* getOwnerEntity() const { return getOwner(); }
    PhysicsSystem* getPhysicsSystem() const { return _system; }

    // Points; the angle is kept. Without a body the definition takes it; inside
    // a step (the library forbids it) the move is ignored, as are moves to
    // values that are not finite.
    void setPosition(const Vec2& position);
    // Radians, the library's sense (a scene rotation r in degrees is -r*pi/180);
    // the position is kept.
    void setRotation(float radians);
    // Points per second; a non-zero velocity wakes the body, static bodies are
    // left alone.
    void setLinearVelocity(const Vec2& velocity);
    // Points and points per second, read from the body (or the definition).
    Vec2 getPosition() const;
    Vec2 getLinearVelocity() const;

    // ---- fixtures: every one gets the filter; null when not created (no
    // body yet, inside a step, or no size) ----
    b2Fixture* getFirstFixture() const;
    void setSensorForAll(bool sensor);
    void setFrictionForAll(float friction);
    // Stores both bits in the filter and applies it to every existing fixture;
    // fixtures created later get it too.
    void setMaskAndCategoryBitsForAll(std::uint16_t mask, std::uint16_t category);
    const b2Filter& getFilter() const { return _filter; }
    // The same for a whole filter (group index included).
    void setFilter(const b2Filter& filter);

    b2Fixture* createFixture(const b2FixtureDef& fixtureDef);
    // The library's default friction (0.2) and restitution (0).
    b2Fixture* createFixture(const b2Shape& shape, float density);
    // Sizes and positions in points, in the owner's node space. A side under
    // half a point (or not finite) is no size: nothing is created.
    b2Fixture* createBox(const Size& size, const Vec2& offset, float angle = 0.0f, float density = 1.0f);
    // Covers the node's picture whatever its anchor: bounding-box size x
    // sizeFactor, centred on the picture, turned with the node.
    b2Fixture* createBox(Node* node, float density = 1.0f);
    // As above with the size ("width", "height", default 0) from the record.
    b2Fixture* createBox(Node* node, const GameDataPtr& data, float density = 1.0f);
    // The box of createBox(node) with its four corners cut off `bevel` points
    // each way (at most a quarter of a side). A body sliding along a surface
    // flush with one of its faces meets a slope at the corner, not a wall's
    // edge, so it passes the seam instead of catching on it.
    b2Fixture* createBevelledBox(Node* node, float bevel, float density = 1.0f);
    // A box with bevelled corners around the node's picture, relative to the
    // node (its position is not added). Needs at least 1 x 1 point.
    b2Fixture* createHumanoid(Node* node, float density = 1.0f);
    b2Fixture* createCircle(float radius, const Vec2& centre, float density = 1.0f);
    // Density 1; a zero-length edge creates nothing.
    b2Fixture* createEdge(const Vec2& a, const Vec2& b);
    // The neighbouring points are accepted and not used.
    b2Fixture* createEdge(const Vec2& a, const Vec2& b, const Vec2& before, const Vec2& after);
    // Four separate edges around the rectangle with lower-left corner `origin`:
    // bottom, right, top, left. True when all four were created.
    bool createEdgeBox(const Size& size, const Vec2& origin, float density = 1.0f);
    // False (and nothing done) for a fixture of another body or inside a step.
    bool destroyFixture(b2Fixture* fixture);

    // ---- keeping node and body together (moves beyond 0.01 points) ----
    void synchronizeNodeLeading();
    void synchronizeBodyLeading();

private:
    friend class PhysicsSystem;

    // Called by the system: the body now exists (or the system is going away
    // and takes every body with it).
    void onBodyCreated(b2Body* body);
    void onPhysicsSystemGone();
    b2Fixture* createPolygonBox(const Size& size, const Vec2& centre, float angle, float density);
    b2Fixture* createEdgeFixture(const Vec2& a, const Vec2& b, float density);

    b2BodyDef _bodyDef;
    b2Body* _body = nullptr;
    PhysicsSystem* _system = nullptr;
    Node* _node = nullptr;
    SynchronizeType _synchronizeType = SynchronizeType::BodyLeading;
    bool _enableCollideMessage = false;
    SolveFunc _preSolveFunc;
    SolveFunc _postSolveFunc;
    Size _sizeFactor{1.0f, 1.0f};
    b2Filter _filter;
};

} // namespace pw
