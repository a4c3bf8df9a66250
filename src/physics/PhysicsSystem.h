// The rigid-body simulation of one world: owns the physics world, steps it once
// per frame, and turns the library's contact events into RigidbodyCollide
// messages that are delivered after the step, never inside it.
#pragma once

#include <box2d/box2d.h>

#include <memory>
#include <vector>

#include "engine/base/Vec2.h"
#include "framework/Comp.h"
#include "physics/MessageDataRigidbodyCollide.h"

namespace pw {

class RigidbodyComp;
class World;

class PhysicsSystem : public b2ContactListener,
                      public b2QueryCallback,
                      public b2RayCastCallback,
                      public Comp<World> {
    PW_COMP_RTTI(Comp<World>)

public:
    static constexpr float PTM_RATIO = 64.0f;
    static constexpr float IN_PTM_RATIO = 1.0f / 64.0f;
    static constexpr int kVelocityIterations = 3;
    static constexpr int kPositionIterations = 3;

    // Gravity in points per second squared (a world uses (0, -1960)).
    static PhysicsSystem* create(const Vec2& gravity);
    bool init(const Vec2& gravity);

    ~PhysicsSystem() override;

    // Binds to its world on enter and unbinds on exit. On exit every body
    // goes with the physics world and the rigid bodies still attached are told.
    void onCompEnter() override;
    void onCompUpdate(float dt) override;
    void onCompExit() override;

    // Steps by dt (nothing for dt <= 0; nothing at all when called from inside
    // a step or a delivery), destroys the bodies whose component
    // left during the step, creates those that entered during it, then
    // delivers the contact messages queued since the last delivery.
    void step(float dt);

    b2World* getWorld() const { return _world.get(); }
    bool isStepping() const { return _stepping; }
    // Only stored: there is no debug drawing.
    void setDebugEnable(bool enable) { _debugEnable = enable; }
    bool getDebugEnable() const { return _debugEnable; }

    // The component a body belongs to; null for a body left by its component.
    static RigidbodyComp* getRigidbody(b2Body* body);

    // ---- the library's callbacks ----
    void BeginContact(b2Contact* contact) override;
    void EndContact(b2Contact* contact) override;
    void PreSolve(b2Contact* contact, const b2Manifold* oldManifold) override;
    void PostSolve(b2Contact* contact, const b2ContactImpulse* impulse) override;
    // Queries and ray casts accept nothing: they stop at the first fixture.
    bool ReportFixture(b2Fixture* fixture) override;
    float ReportFixture(b2Fixture* fixture, const b2Vec2& point, const b2Vec2& normal, float fraction) override;

private:
    friend class RigidbodyComp;

    // The component's body, now, or right after the step when one is running.
    void requestBody(RigidbodyComp* comp);
    // Takes the body from the component: destroyed now, or after the step.
    void releaseBody(RigidbodyComp* comp);
    b2Body* createBodyNow(RigidbodyComp* comp);
    void queueContact(b2Contact* contact, MessageDataRigidbodyCollide::State state);
    void finishStep();
    void deliverMessages();
    // Posts the record on its entity A when A still owns rigidbodyA and wants
    // messages.
    void deliverRecord(const MessageDataRigidbodyCollide& record);
    void shutdown();

    std::unique_ptr<b2World> _world;
    // Filled during steps (and by contacts ended outside one); swapped into
    // _delivering before delivery so that handlers can queue new records.
    std::vector<MessageDataRigidbodyCollide> _messageQueue;
    std::vector<MessageDataRigidbodyCollide> _delivering;
    std::vector<b2Body*> _ghostBodies;
    std::vector<RigidbodyComp*> _pendingBodies;
    bool _stepping = false;
    // A step asked for by a message handler would swap the queue being walked.
    bool _inDelivery = false;
    bool _debugEnable = false;
};

} // namespace pw
