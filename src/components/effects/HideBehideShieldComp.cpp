/*
 * Re-checks a unit's footprint on every TerrainTagChanged message from its world, then parks the
 * unit left of the level or puts it back. The message handler calls judge(), and the answer picks
 * doHide() or doRecover(). Both look at _shown first, so a repeated answer changes nothing.
 * judge() also records the footprint's origin while the unit is shown, and later checks rely on
 * that origin while the unit is parked elsewhere.
 */
#include "components/effects/HideBehideShieldComp.h"

#include "framework/MessageId.h"
#include "render/GameUtils.h"
#include "world/BlockTag.h"
#include "world/GameTerrain.h"
#include "world/TerrainTagComp.h"
#include "world/World.h"

namespace pw {

HideBehideShieldComp* HideBehideShieldComp::create(Type type)
{
    auto* comp = new HideBehideShieldComp();
    if (!comp->init(type)) {
        delete comp;
        return nullptr;
    }
    return comp;
}

bool HideBehideShieldComp::init(Type type)
{
    _type = type;
    return true;
}

HideBehideShieldComp::~HideBehideShieldComp()
{
    if (World* world = getSubscribedWorld()) world->unsubscribeAllMessages(this);
}

void HideBehideShieldComp::onCompEnter()
{
    Unit* unit = getOwner();
    World* world = unit ? unit->getWorld() : nullptr;
    if (!world) return;
    _subscribedWorldID = world->getEntityID();
    world->subscribeMessage(this, MessageId::TerrainTagChanged, [this](GameMessage*) {
        if (judge()) doHide();
        else doRecover();
    });
}

World* HideBehideShieldComp::getSubscribedWorld() const
{
    return _subscribedWorldID < 0 ? nullptr : dynamic_cast<World*>(GameEntity::getEntityByID(_subscribedWorldID));
}

void HideBehideShieldComp::onCompExit()
{
    if (World* world = getSubscribedWorld()) world->unsubscribeMessage(this, MessageId::TerrainTagChanged);
    _subscribedWorldID = -1;
}

bool HideBehideShieldComp::judge()
{
    Unit* unit = getOwner();
    auto* tags = unit ? unit->getComp<TerrainTagComp>() : nullptr;
    GameTerrain* terrain = unit ? unit->getTerrain() : nullptr;
    if (!tags || !terrain) return false;
    const Size size = tags->getBoxSizeInCoord();
    // Far away while hidden: the footprint is the one it had when last shown.
    if (_shown) _savedOrigin = tags->getOriginInCoord();
    const int width = static_cast<int>(size.width);
    const int height = static_cast<int>(size.height);
    // With no cells the loops below would test nothing and report full cover, so an empty
    // footprint is refused here.
    if (width <= 0 || height <= 0) return false;
    for (int row = 0; row < height; ++row) {
        for (int column = 0; column < width; ++column) {
            // A 2 by 1 footprint with its origin at (5, 3) tests (5, 3) and (6, 3).
            const Vec2 cell = _savedOrigin + Vec2{static_cast<float>(column), static_cast<float>(row)};
            bool covered = false;
            for (BlockTag* tag : terrain->getBlockTagSpan(cell)) {
                if (tag && tag->getIsShield() && tag->getAffectType() == kCoverAffectType) {
                    covered = true;
                    break;
                }
            }
            if (!covered) return false;
        }
    }
    return true;
}

void HideBehideShieldComp::doHide()
{
    Unit* unit = getOwner();
    if (!_shown || !unit) return;
    _shown = false;
    // Saved before the move. The _shown test above keeps a second call from overwriting it with
    // the parking spot.
    _savedPosition = unit->getPosition();
    const float r1 = static_cast<float>(GameUtils::nextRandom());
    const float r2 = static_cast<float>(GameUtils::nextRandom());
    // Draws of 0.5 and 0.5 give (-400, 360).
    unit->setPosition(Vec2{-200.0f - 400.0f * r1, 720.0f * r2});
}

void HideBehideShieldComp::doRecover()
{
    Unit* unit = getOwner();
    if (_shown || !unit) return;
    _shown = true;
    unit->setPosition(_savedPosition);
}

} // namespace pw
