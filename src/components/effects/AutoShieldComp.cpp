/*
 * Adds an AutoHideComp to its unit while a shield tag lies over it and removes it when none does.
 * Entering subscribes to TerrainTagChanged on the unit's world, and each such message runs
 * checkShield(), which compares the tags with whether the component is there.
 */
#include "components/effects/AutoShieldComp.h"

#include "components/appearance/AutoHideComp.h"
#include "framework/MessageId.h"
#include "world/BlockTag.h"
#include "world/GameTerrain.h"
#include "world/World.h"

namespace pw {

AutoShieldComp* AutoShieldComp::create()
{
    return new AutoShieldComp();
}

AutoShieldComp::~AutoShieldComp()
{
    if (World* world = getSubscribedWorld()) world->unsubscribeAllMessages(this);
}

void AutoShieldComp::onCompEnter()
{
    Unit* unit = getOwner();
    // A unit that already has an AutoHideComp is not watched; otherwise checkShield() would take
    // that component away as soon as no shield was found.
    if (!unit || unit->getComp<AutoHideComp>()) return;
    World* world = unit->getWorld();
    if (!world) return;
    _subscribedWorldID = world->getEntityID();
    world->subscribeMessage(this, MessageId::TerrainTagChanged, [this](GameMessage*) { checkShield(); });
}

World* AutoShieldComp::getSubscribedWorld() const
{
    // The lookup is repeated at each use, and a world that is no longer found gives null, so
    // unsubscribing is skipped.
    return _subscribedWorldID < 0 ? nullptr : dynamic_cast<World*>(GameEntity::getEntityByID(_subscribedWorldID));
}

void AutoShieldComp::onCompExit()
{
    if (World* world = getSubscribedWorld()) world->unsubscribeMessage(this, MessageId::TerrainTagChanged);
    _subscribedWorldID = -1;
}

void AutoShieldComp::checkShield()
{
    Unit* unit = getOwner();
    GameTerrain* terrain = unit ? unit->getTerrain() : nullptr;
    if (!terrain) return;
    const Vec2 origin = unit->getOriginInCoord();
    const Size size = unit->getBoxSizeInCoord();
    // The last covered cell, hence the minus one: a box of 2 by 1 cells at (3, 5) ends at (4, 5).
    const Vec2 last = origin + Vec2{size.width - 1.0f, size.height - 1.0f};
    bool shielded = false;
    for (BlockTag* tag : terrain->getBlockTagsInArea(origin, last)) {
        if (tag && tag->getIsShield()) {
            shielded = true;
            break;
        }
    }
    AutoHideComp* hide = unit->getComp<AutoHideComp>();
    // Only a change acts, so repeated messages neither add a second component nor reset the
    // picture.
    if (shielded && !hide) {
        unit->addComp(AutoHideComp::create(unit->getModel()));
    } else if (!shielded && hide) {
        // Seen from both worlds again, wherever the flips left the picture.
        if (Node* model = unit->getModel()) {
            model->setVisible(true);
            model->setOpacity(255);
        }
        unit->removeComp(hide);
    }
}

} // namespace pw
