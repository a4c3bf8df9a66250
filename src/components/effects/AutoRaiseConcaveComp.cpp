/*
 * Keeps a unit's layer in step with the flips by calling raise() or concave() on it. The first
 * update picks one from whether the unit's world is current; after that the FlipWorld handler
 * decides, acting only on a unit whose world is current at that phase. Entering subscribes and
 * leaving unsubscribes, with _subscribed telling the destructor whether anything is left to undo.
 */
#include "components/effects/AutoRaiseConcaveComp.h"

#include "framework/GameMessage.h"
#include "framework/MessageId.h"
#include "world/Universe.h"
#include "world/WorldMessages.h"

namespace pw {

AutoRaiseConcaveComp* AutoRaiseConcaveComp::create()
{
    return new AutoRaiseConcaveComp();
}

AutoRaiseConcaveComp::~AutoRaiseConcaveComp()
{
    if (_subscribed) Universe::getInstance()->unsubscribeAllMessages(this);
}

void AutoRaiseConcaveComp::onCompEnter()
{
    Universe::getInstance()->subscribeMessage(this, MessageId::FlipWorld,
                                              [this](GameMessage* message) { onFlipWorld(message); });
    _subscribed = true;
}

void AutoRaiseConcaveComp::onCompUpdate(float /*dt*/)
{
    if (!_firstUpdate) return;
    // Cleared before the owner is checked, so the placing is tried once only and later updates
    // cost nothing.
    _firstUpdate = false;
    Unit* unit = getOwner();
    if (!unit) return;
    if (unit->isCurrent()) unit->concave();
    else unit->raise();
}

void AutoRaiseConcaveComp::onCompExit()
{
    if (_subscribed) Universe::getInstance()->unsubscribeMessage(this, MessageId::FlipWorld);
    _subscribed = false;
}

void AutoRaiseConcaveComp::onFlipWorld(GameMessage* message)
{
    const auto* flip = message ? message->getData<FlipWorldData>() : nullptr;
    Unit* unit = getOwner();
    if (!flip || !unit || !unit->isCurrent()) return;
    // Phase 0: the world is still current and about to leave; phase 1: it
    // has just become current.
    if (flip->phase == 0) unit->raise();
    else if (flip->phase == 1) unit->concave();
}

} // namespace pw
