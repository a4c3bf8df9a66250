// Stepping the physics world and delivering its contacts. The library forbids
// creating or destroying bodies inside a step, and handlers of the messages may
// destroy anything, so both wait for the step to end and every record is
// checked against the entity registry before it is used.
#include "physics/PhysicsSystem.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "engine/base/Log.h"
#include "framework/MessageId.h"
#include "physics/RigidbodyComp.h"
#include "world/GameEntity.h"
#include "world/World.h"

namespace pw {

namespace {

// The entity under `id` is still `entity` and still carries `rigidbody`.
// Nothing in the record is dereferenced before the registry vouches for it.
bool isStillOwned(int id, GameEntity* entity, RigidbodyComp* rigidbody)
{
    if (entity == nullptr || rigidbody == nullptr) return false;
    GameEntity* registered = GameEntity::getEntityByID(id);
    if (registered != entity) return false;
    return registered->getComp<RigidbodyComp>() == rigidbody;
}

} // namespace

PhysicsSystem* PhysicsSystem::create(const Vec2& gravity)
{
    auto* system = new PhysicsSystem();
    if (!system->init(gravity)) {
        delete system;
        return nullptr;
    }
    return system;
}

bool PhysicsSystem::init(const Vec2& gravity)
{
    if (!std::isfinite(gravity.x) || !std::isfinite(gravity.y)) {
        logWarning("PhysicsSystem: gravity is not a finite vector");
        return false;
    }
    _world = std::make_unique<b2World>(b2Vec2(gravity.x * IN_PTM_RATIO, gravity.y * IN_PTM_RATIO));
    _world->SetContactListener(this);
    return true;
}

PhysicsSystem::~PhysicsSystem()
{
    shutdown();
}

void PhysicsSystem::onCompEnter()
{
    if (World* world = getOwner()) world->bindPhysicsSystem(this);
}

void PhysicsSystem::onCompUpdate(float dt)
{
    step(dt);
}

void PhysicsSystem::onCompExit()
{
    World* world = getOwner();
    if (world && world->getPhysicsSystem() == this) world->bindPhysicsSystem(nullptr);
    shutdown();
}

void PhysicsSystem::shutdown()
{
    if (!_world) return;
    // The bodies die with the physics world; their components must not reach
    // for them (or for this system) afterwards.
    for (b2Body* body = _world->GetBodyList(); body != nullptr; body = body->GetNext()) {
        if (RigidbodyComp* comp = getRigidbody(body)) comp->onPhysicsSystemGone();
        body->GetUserData().pointer = 0;
    }
    for (RigidbodyComp* comp : _pendingBodies) comp->onPhysicsSystemGone();
    _pendingBodies.clear();
    _ghostBodies.clear();
    _messageQueue.clear();
    _world->SetContactListener(nullptr);
    _world.reset();
}

void PhysicsSystem::step(float dt)
{
    if (!_world || _stepping || _inDelivery) return;
    if (dt > 0.0f && std::isfinite(dt)) {
        _stepping = true;
        _world->Step(dt, kVelocityIterations, kPositionIterations);
        _stepping = false;
    }
    finishStep();
    deliverMessages();
}

void PhysicsSystem::finishStep()
{
    // Destroying a ghost reports its ended contacts; having no component, they
    // queue nothing.
    for (b2Body* body : _ghostBodies) _world->DestroyBody(body);
    _ghostBodies.clear();
    for (RigidbodyComp* comp : _pendingBodies) createBodyNow(comp);
    _pendingBodies.clear();
}

void PhysicsSystem::deliverMessages()
{
    // Handlers may destroy bodies or fixtures, which ends contacts and queues
    // records: those go into the emptied queue and out after the next step.
    _delivering.swap(_messageQueue);
    _inDelivery = true;
    for (const MessageDataRigidbodyCollide& record : _delivering) {
        deliverRecord(record);
        MessageDataRigidbodyCollide swapped;
        swapped.entityIDA = record.entityIDB;
        swapped.entityIDB = record.entityIDA;
        swapped.entityA = record.entityB;
        swapped.entityB = record.entityA;
        swapped.rigidbodyA = record.rigidbodyB;
        swapped.rigidbodyB = record.rigidbodyA;
        swapped.state = record.state;
        // Checked afresh inside: the first delivery may have destroyed either side.
        deliverRecord(swapped);
    }
    _delivering.clear();
    _inDelivery = false;
}

void PhysicsSystem::deliverRecord(const MessageDataRigidbodyCollide& record)
{
    if (!isStillOwned(record.entityIDA, record.entityA, record.rigidbodyA)) return;
    if (!record.rigidbodyA->getEnableCollideMessage()) return;
    MessageDataRigidbodyCollide data = record;
    if (!isStillOwned(record.entityIDB, record.entityB, record.rigidbodyB)) {
        // The other side is gone: a begin would announce a touch that no end
        // will ever close; an end still matters, but names only the id.
        if (record.state == MessageDataRigidbodyCollide::State::Begin) return;
        data.entityB = nullptr;
        data.rigidbodyB = nullptr;
    }
    record.entityA->postMessage(MessageId::RigidbodyCollide, &data);
}

RigidbodyComp* PhysicsSystem::getRigidbody(b2Body* body)
{
    if (body == nullptr) return nullptr;
    return reinterpret_cast<RigidbodyComp*>(body->GetUserData().pointer);
}

void PhysicsSystem::requestBody(RigidbodyComp* comp)
{
    if (!_world || comp == nullptr) return;
    if (_stepping || _world->IsLocked()) {
        if (std::find(_pendingBodies.begin(), _pendingBodies.end(), comp) == _pendingBodies.end()) {
            _pendingBodies.push_back(comp);
        }
        return;
    }
    createBodyNow(comp);
}

b2Body* PhysicsSystem::createBodyNow(RigidbodyComp* comp)
{
    b2Body* body = _world->CreateBody(&comp->getBodyDef());
    if (body == nullptr) return nullptr;
    body->GetUserData().pointer = reinterpret_cast<std::uintptr_t>(comp);
    comp->onBodyCreated(body);
    return body;
}

void PhysicsSystem::releaseBody(RigidbodyComp* comp)
{
    if (!_world || comp == nullptr) return;
    _pendingBodies.erase(std::remove(_pendingBodies.begin(), _pendingBodies.end(), comp), _pendingBodies.end());
    b2Body* body = comp->getBody();
    if (body == nullptr) return;
    // Cleared first: from now on its contacts produce no message and no
    // pre-solve call, even while it waits for the end of the step.
    body->GetUserData().pointer = 0;
    if (_stepping || _world->IsLocked()) {
        _ghostBodies.push_back(body);
    } else {
        _world->DestroyBody(body);
    }
}

void PhysicsSystem::queueContact(b2Contact* contact, MessageDataRigidbodyCollide::State state)
{
    RigidbodyComp* compA = getRigidbody(contact->GetFixtureA()->GetBody());
    RigidbodyComp* compB = getRigidbody(contact->GetFixtureB()->GetBody());
    if (compA == nullptr || compB == nullptr) return;
    if (!compA->getEnableCollideMessage() && !compB->getEnableCollideMessage()) return;
    GameEntity* entityA = compA->getOwner();
    GameEntity* entityB = compB->getOwner();
    if (entityA == nullptr || entityB == nullptr) return;
    MessageDataRigidbodyCollide record;
    record.entityIDA = entityA->getEntityID();
    record.entityIDB = entityB->getEntityID();
    record.entityA = entityA;
    record.entityB = entityB;
    record.rigidbodyA = compA;
    record.rigidbodyB = compB;
    record.state = state;
    _messageQueue.push_back(record);
}

void PhysicsSystem::BeginContact(b2Contact* contact)
{
    queueContact(contact, MessageDataRigidbodyCollide::State::Begin);
}

void PhysicsSystem::EndContact(b2Contact* contact)
{
    queueContact(contact, MessageDataRigidbodyCollide::State::End);
}

void PhysicsSystem::PreSolve(b2Contact* contact, const b2Manifold* oldManifold)
{
    b2Body* bodyA = contact->GetFixtureA()->GetBody();
    b2Body* bodyB = contact->GetFixtureB()->GetBody();
    RigidbodyComp* compA = getRigidbody(bodyA);
    if (compA == nullptr || getRigidbody(bodyB) == nullptr) return;
    // Called through copies: a callback may remove its own component, or the
    // other one, and the body's user data is the only trustworthy link left.
    if (RigidbodyComp::SolveFunc func = compA->getPreSolveFunc()) func(contact, oldManifold);
    if (RigidbodyComp* compB = getRigidbody(bodyB)) {
        if (RigidbodyComp::SolveFunc func = compB->getPreSolveFunc()) func(contact, oldManifold);
    }
}

void PhysicsSystem::PostSolve(b2Contact* /*contact*/, const b2ContactImpulse* /*impulse*/) {}

bool PhysicsSystem::ReportFixture(b2Fixture* /*fixture*/)
{
    return false;
}

float PhysicsSystem::ReportFixture(b2Fixture* /*fixture*/, const b2Vec2& /*point*/, const b2Vec2& /*normal*/,
                                   float /*fraction*/)
{
    return 0.0f;
}

} // namespace pw
