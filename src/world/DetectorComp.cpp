// Turns its unit's rigid-body touches into one "entered" and one "left" per
// entity: a body touching with several fixtures begins and ends several times.
#include "world/DetectorComp.h"

#include "framework/GameMessage.h"
#include "framework/MessageId.h"
#include "physics/MessageDataRigidbodyCollide.h"
#include "physics/RigidbodyComp.h"
#include "world/DetectorChangedData.h"
#include "world/GameEntity.h"
#include "world/Unit.h"

namespace pw {

DetectorComp* DetectorComp::create()
{
    return new DetectorComp();
}

DetectorComp::~DetectorComp()
{
    for (const RefPtr<DetectorFilter>& filter : _filters) {
        // Filters are reference counted and can outlive the detector, so their plain pointer back
        // is cleared. One that has since been given to another detector keeps that link.
        if (filter && filter->getDetector() == this) filter->setDetector(nullptr);
    }
}

void DetectorComp::onCompEnter()
{
    Unit* unit = getOwner();
    RigidbodyComp* body = unit ? unit->getRigidbody() : nullptr;
    if (!body) return;
    if (b2Body* physics = body->getBody()) {
        // Box2D leaves disabled bodies out of collision, so the body is enabled before its touches
        // are asked for.
        physics->SetAwake(true);
        physics->SetEnabled(true);
    }
    body->setEnableCollideMessage(true);
    unit->subscribeMessage(this, MessageId::RigidbodyCollide,
                           [this](GameMessage* message) { onRigidbodyCollide(message); });
}

void DetectorComp::onCompExit()
{
    if (Unit* unit = getOwner()) unit->unsubscribeMessage(this, MessageId::RigidbodyCollide);
}

void DetectorComp::addFilter(DetectorFilter* filter)
{
    if (!filter) return;
    filter->setDetector(this);
    _filters.emplace_back(filter);
}

bool DetectorComp::acceptsEntity(GameEntity* entity) const
{
    // Filters are alternatives: one match is enough.
    for (const RefPtr<DetectorFilter>& filter : _filters) {
        if (filter->test(entity)) return true;
    }
    return false;
}

std::vector<GameEntity*> DetectorComp::getEntitiesInRegion() const
{
    std::vector<GameEntity*> entities;
    entities.reserve(_entitiesInRegion.size());
    for (int id : _entitiesInRegion) {
        // The set holds ids rather than pointers, so an entity destroyed while inside is simply
        // not found and is skipped.
        if (GameEntity* entity = GameEntity::getEntityByID(id)) entities.push_back(entity);
    }
    return entities;
}

bool DetectorComp::isEntityInRegion(const GameEntity* entity) const
{
    return entity && _entitiesInRegion.count(entity->getEntityID()) != 0;
}

void DetectorComp::onRigidbodyCollide(GameMessage* message)
{
    const auto* collide = message ? message->getData<MessageDataRigidbodyCollide>() : nullptr;
    Unit* unit = getOwner();
    if (!collide || !unit) return;
    GameEntity* entity = collide->entityB;
    if (!entity) {
        // An end about an entity already gone: forget it, there is no one to name.
        if (collide->state == MessageDataRigidbodyCollide::State::End) _entitiesInRegion.erase(collide->entityIDB);
        return;
    }
    if (!acceptsEntity(entity)) return;
    const int id = entity->getEntityID();
    DetectorChangedData changed;
    changed.entity = entity;
    if (collide->state == MessageDataRigidbodyCollide::State::Begin) {
        // insert tells whether the id was new: three Begins in a row for entity 7 post a single
        // kEntered.
        if (!_entitiesInRegion.insert(id).second) return;
        changed.event = DetectorChangedData::kEntered;
    } else {
        // An End for an id that isn't in the set posts nothing.
        if (_entitiesInRegion.erase(id) == 0) return;
        changed.event = DetectorChangedData::kLeft;
    }
    // The set is updated before posting, so a listener that calls isEntityInRegion gets the new
    // state. The payload is a local variable; receivers must not keep its address.
    unit->postMessage(MessageId::DetectorChanged, &changed);
}

} // namespace pw
