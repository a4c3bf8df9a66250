/*
 * Hands the current hero over to her twin when the universe starts a turn. The message subscribed
 * to in onCompEnter leads to onFlipWorld, which stores the time and calls skill(), and skill()
 * passes that time to the hero's pair. onCompExit ends the subscription, whose callback holds a
 * pointer to this controller.
 */
#include "skills/FlipController.h"

#include "characters/ShareComp.h"
#include "characters/ShareController.h"
#include "framework/MessageId.h"
#include "skills/SkillSystem.h"
#include "world/Unit.h"
#include "world/Universe.h"
#include "world/World.h"
#include "world/WorldMessages.h"

namespace pw {

void FlipController::onCompEnter()
{
    Universe::getInstance()->subscribeMessage(this, MessageId::FlipWorld,
                                              [this](GameMessage* message) { onFlipWorld(message); });
}

void FlipController::onCompExit()
{
    Universe::getInstance()->unsubscribeAllMessages(this);
}

void FlipController::onFlipWorld(GameMessage* message)
{
    const auto* flip = message->getData<FlipWorldData>();
    if (!flip || flip->phase != 0) return;
    // A turn of 3 seconds gives the pair about 2. The value stays for any later direct call of
    // skill().
    _flipDuration = flip->duration * 0.6667f;
    skill();
}

bool FlipController::skill()
{
    SkillSystem* system = getOwner();
    Unit* hero = system ? system->getCurrentHero() : nullptr;
    auto* share = hero ? hero->getComp<ShareComp>() : nullptr;
    ShareController* pair = share ? share->getController() : nullptr;
    World* current = system ? system->getCurrentWorld() : nullptr;
    if (!pair || !current) return false;
    // Phase 0 comes before the count changes: the current world is the one
    // being left, and the pair must still show it.
    if (current->isBlack() != pair->getIsShowBlack()) return false;
    pair->flip(_flipDuration);
    return true;
}

} // namespace pw
