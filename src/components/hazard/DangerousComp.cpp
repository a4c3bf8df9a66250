// Spikes and dangerous monsters: the hero dies when a contact with the unit
// begins. Only the hero; a monster or a box on the spikes is left alone.
#include "components/hazard/DangerousComp.h"

#include "characters/Character.h"
#include "framework/GameMessage.h"
#include "framework/MessageId.h"
#include "physics/MessageDataRigidbodyCollide.h"
#include "physics/RigidbodyComp.h"

namespace pw {

DangerousComp* DangerousComp::create()
{
    auto* comp = new DangerousComp();
    if (!comp->init()) {
        delete comp;
        return nullptr;
    }
    return comp;
}

bool DangerousComp::init()
{
    return true;
}

DangerousComp::~DangerousComp()
{
    if (_subscribedUnit) _subscribedUnit->unsubscribeMessage(this, MessageId::RigidbodyCollide);
}

void DangerousComp::onCompEnter()
{
    Unit* unit = getOwner();
    if (!unit) return;
    if (RigidbodyComp* body = unit->getRigidbody()) body->setEnableCollideMessage(true);
    _subscribedUnit = unit;
    unit->subscribeMessage(this, MessageId::RigidbodyCollide, [this](GameMessage* message) { onRigidbodyCollide(message); });
}

void DangerousComp::onCompExit()
{
    if (_subscribedUnit) _subscribedUnit->unsubscribeMessage(this, MessageId::RigidbodyCollide);
    _subscribedUnit = nullptr;
}

void DangerousComp::onRigidbodyCollide(GameMessage* message)
{
    const auto* record = message ? message->getData<MessageDataRigidbodyCollide>() : nullptr;
    if (!record || record->state != MessageDataRigidbodyCollide::State::Begin) return;
    if (!record->entityB || record->entityB->getEntityType() != EntityType::Character) return;
    auto* character = dynamic_cast<Character*>(record->entityB);
    // The hero's own dead() refuses once the level has ended (Hero::s_isEnd).
    if (character && character->getCharacterType() == CharacterType::Hero) character->dead();
}

} // namespace pw
