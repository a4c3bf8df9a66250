// The flip: turning the root half round so that the other world becomes the
// current one, and what may forbid it.
#include "world/Universe.h"

#include <algorithm>
#include <cmath>

#include "engine/actions/EaseActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/TransformActions.h"
#include "framework/MessageId.h"
#include "persistence/UserDataManager.h"
#include "world/GameEntity.h"
#include "world/NodeAnchor.h"
#include "world/Unit.h"
#include "world/UnitLayer.h"
#include "world/World.h"
#include "world/WorldMessages.h"

namespace pw {

bool Universe::isEnable() const
{
    if (_paused || _flipping) return false;
    Unit* hero = getCurrentHero();
    return !(hero && hero->getLevelEnded());
}

int Universe::canFlip()
{
    if (!checkFlipRef() || !isEnable()) return -1;
    // Without a hero in the current world there is nobody to flip.
    Unit* hero = getCurrentHero();
    if (!hero) return 0;
    return hero->canFlip() ? 1 : 0;
}

int Universe::flip()
{
    const int r = canFlip();
    if (r != 1) return r;
    dragCameraStop();
    forcedFlip(_flipDuration);
    UserDataManager::getInstance().addCurrentFlipTimes(1);
    return 1;
}

void Universe::forcedFlip(float duration)
{
    if (!_root) return;
    _flipping = true;
    // The world turns about her feet, so that her twin, who stands on the same
    // ground from the other side, comes up at her height. Across, the map
    // comes round mirrored about the screen's middle, so she slides to the
    // mirrored place during the turn instead of flying over in an arc, and the
    // camera has nothing to catch up afterwards. Without a hero the turn is
    // about the screen's centre.
    const Rect screen = visibleRect();
    Vec2 pivot{screen.getMidX(), screen.getMidY()};
    if (Unit* hero = getCurrentHero(); hero && hero->getParent()) {
        pivot = hero->getParent()->convertToWorldSpace(hero->getPosition());
    }
    if (Node* parent = _root->getParent()) {
        const Vec2 local = _root->convertToNodeSpace(pivot);
        const Size& size = _root->getContentSize();
        if (size.width > 0 && size.height > 0) {
            setAnchorKeepingPlace(_root, Vec2{local.x / size.width, local.y / size.height});
        }
        const Vec2 from = parent->convertToNodeSpace(pivot);
        const Vec2 to = parent->convertToNodeSpace(Vec2{2.0f * screen.getMidX() - pivot.x, pivot.y});
        if (to.x != from.x) {
            _root->runAction(EaseSineInOut::create(MoveBy::create(duration * 0.99f, Vec2{to.x - from.x, 0.0f})));
        }
    }
    FlipWorldData started{0, duration};
    postMessage(MessageId::FlipWorld, &started);
    _root->runAction(Sequence::create(EaseSineInOut::create(RotateBy::create(duration, 180.0f)),
                                      CallFunc::create([this, duration] { onFlipTurned(duration); })));
}

void Universe::onFlipTurned(float duration)
{
    _flipping = false;
    _flipCount += 1;
    updateWorldsZOrder(getCurrentWorld());
    FlipWorldData finished{1, duration};
    postMessage(MessageId::FlipWorld, &finished);
}

void Universe::retainFlipRef(GameEntity* entity)
{
    if (entity) _flipRefs.insert(entity->getEntityID());
}

void Universe::releaseFlipRef(GameEntity* entity)
{
    if (entity) _flipRefs.erase(entity->getEntityID());
}

bool Universe::checkFlipRef()
{
    for (auto it = _flipRefs.begin(); it != _flipRefs.end();) {
        if (!GameEntity::getEntityByID(*it)) it = _flipRefs.erase(it);
        else ++it;
    }
    return _flipRefs.empty();
}

void Universe::updateWorldsZOrder(World* world)
{
    if (!world) return;
    world->setLocalZOrder(5);
    if (World* other = getReverseWorld(world)) other->setLocalZOrder(0);
}

} // namespace pw
