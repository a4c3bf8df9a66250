// The box and its mirror move as one: the mirror follows every frame, and the
// terrain of both worlds is rewritten only when the box stops or starts.
#include "components/box/BoxControllerComp.h"

#include "components/box/PushableStateChangedData.h"
#include "components/box/TerrainBoxComp.h"
#include "framework/GameMessage.h"
#include "framework/MessageId.h"
#include "world/World.h"

namespace pw {

// Ties a box to a mirror unit that is known by id alone and looked up again at each use, so the
// mirror may vanish at any time. Entering blends both terrains and subscribes to the box's state
// messages; from then on each message blends or unblends both, and updates in between just move
// the mirror. Exit unsubscribes first, then unblends.
BoxControllerComp* BoxControllerComp::create(int mirrorID)
{
    auto* comp = new BoxControllerComp();
    if (!comp->init(mirrorID)) {
        delete comp;
        return nullptr;
    }
    return comp;
}

bool BoxControllerComp::init(int mirrorID)
{
    _mirrorID = mirrorID;
    return true;
}

BoxControllerComp::~BoxControllerComp()
{
    // For a component destroyed without an exit: the handler captures this. Exit clears the flag,
    // so nothing is undone twice.
    if (_subscribed && getOwner()) getOwner()->unsubscribeMessage(this, MessageId::PushableStateChanged);
}

Unit* BoxControllerComp::getTerrainBox() const
{
    return dynamic_cast<Unit*>(GameEntity::getEntityByID(_mirrorID));
}

void BoxControllerComp::onCompEnter()
{
    Unit* unit = getOwner();
    if (!unit) return;
    // An at-rest message posted before the subscription below would not arrive here, so the first
    // blend is done directly.
    blendTerrain(true);
    _subscribed = true;
    unit->subscribeMessage(this, MessageId::PushableStateChanged,
                           [this](GameMessage* message) { onPushableStateChanged(message); });
}

void BoxControllerComp::onCompUpdate(float /*dt*/)
{
    placeMirror();
}

void BoxControllerComp::onCompExit()
{
    if (Unit* unit = getOwner()) {
        if (_subscribed) unit->unsubscribeMessage(this, MessageId::PushableStateChanged);
        _subscribed = false;
    }
    blendTerrain(false);
}

void BoxControllerComp::onPushableStateChanged(GameMessage* message)
{
    const auto* record = message ? message->getData<PushableStateChangedData>() : nullptr;
    if (!record) return;
    blendTerrain(record->state == PushableStateChangedData::kAtRest);
}

Vec2 BoxControllerComp::getOtherBoxPos() const
{
    const Unit* unit = getOwner();
    const World* world = unit ? unit->getWorld() : nullptr;
    const World* other = world ? world->getReverseWorld() : nullptr;
    if (!unit || !other) return Vec2{};
    const Size size = other->getContentSize();
    const Vec2 position = unit->getPosition();
    // The half-turn puts the box's lower edge on top, so the height comes off as well: in a 1000
    // by 600 world, a 50-high box at (300, 100) has its mirror at (700, 450).
    return Vec2{size.width - position.x, size.height - position.y - unit->getCollideBox().size.height};
}

void BoxControllerComp::placeMirror()
{
    Unit* mirror = getTerrainBox();
    // A unit found under the id but without a terrain box is left where it is.
    if (mirror && mirror->getComp<TerrainBoxComp>()) mirror->setPosition(getOtherBoxPos());
}

void BoxControllerComp::blendTerrain(bool blend)
{
    // The box has just been put on its cell: the mirror goes to match before
    // it writes its hole.
    placeMirror();
    Unit* mirror = getTerrainBox();
    TerrainBoxComp* mirrorTerrain = mirror ? mirror->getComp<TerrainBoxComp>() : nullptr;
    TerrainBoxComp* ownTerrain = getOwner() ? getOwner()->getComp<TerrainBoxComp>() : nullptr;
    for (TerrainBoxComp* terrain : {mirrorTerrain, ownTerrain}) {
        // Either one may be missing; the other still rewrites its own terrain.
        if (!terrain) continue;
        if (blend) terrain->blendTerrain();
        else terrain->unblendTerrain();
    }
}

} // namespace pw
