// The flip: turning the root half round so that the other world becomes the
// current one, and what may forbid it.
#include "world/Universe.h"

#include <algorithm>
#include <cmath>

#include "engine/actions/EaseActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/TransformActions.h"
#include "engine/core/Director.h"
#include "framework/MessageId.h"
#include "persistence/UserDataManager.h"
#include "skills/SkillSystem.h"
#include "ui/RefusalCue.h"
#include "world/GameEntity.h"
#include "world/NodeAnchor.h"
#include "world/Unit.h"
#include "world/UnitLayer.h"
#include "world/World.h"
#include "world/WorldMessages.h"

namespace pw {

namespace {

// Points between the top of her head and the cue's centre.
constexpr float kRefusalCueGap = 64.0f;

} // namespace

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
    Unit* hero = getCurrentHero();
    float c = (hero ? hero->getHeroCollideHeight() : 0.0f) * _root->getScaleY() - _heroHeightOffset;
    // Keep the map's edge in view while the turn lifts or lowers the root.
    const Director* director = Director::getInstance();
    Node* parent = _root->getParent();
    const Rect box = _root->getBoundingBox();
    if (c > 0 && parent) {
        const Vec2 origin = parent->convertToNodeSpace(director->getVisibleOrigin());
        if (c > origin.y - box.getMinY()) c = origin.y - box.getMinY();
    } else if (c < 0 && parent) {
        const Vec2 corner = parent->convertToNodeSpace(director->getVisibleOrigin() + Vec2{director->getVisibleSize().width, director->getVisibleSize().height});
        const float room = box.getMaxY() - corner.y;
        if (std::fabs(c) > room) c = std::copysign(room, c);
    }
    _root->runAction(EaseSineInOut::create(MoveBy::create(duration * 0.99f, Vec2{0.0f, -c})));
    _flipping = true;

    // Turn about the point under the screen centre.
    if (parent) {
        const Vec2 centre = director->getVisibleOrigin() + Vec2{director->getVisibleSize().width / 2,
                                                                director->getVisibleSize().height / 2};
        const Vec2 local = _root->convertToNodeSpace(centre);
        const Size& size = _root->getContentSize();
        if (size.width > 0 && size.height > 0) {
            setAnchorKeepingPlace(_root, Vec2{local.x / size.width, local.y / size.height});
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

// A refused key shows it: the player learns that the key was heard.
void Universe::onFlipKey()
{
    if (flip() != 1) showRefusalCue();
}

void Universe::onBlurKey()
{
    if (!_skillSystem || !_skillSystem->useBlurTerrain()) showRefusalCue();
}

void Universe::onCloneKey()
{
    if (!_skillSystem || !_skillSystem->useClone()) showRefusalCue();
}

void Universe::showRefusalCue()
{
    if (!_isInit || !_isLoaded || !isEnable() || !_frontLayer || !_root) return;
    // Over her head in her own frame (below it when she hangs upside down).
    Vec2 place = _frontLayer->convertToNodeSpace(Director::getInstance()->getVisibleOrigin() +
                                                 Vec2{Director::getInstance()->getVisibleSize().width / 2,
                                                      Director::getInstance()->getVisibleSize().height / 2});
    if (Unit* hero = getCurrentHero()) {
        place = _frontLayer->convertToNodeSpace(
            hero->convertToWorldSpace(Vec2{0.0f, hero->getHeroCollideHeight() + kRefusalCueGap}));
    }
    // Upright on screen, whichever way the root has turned.
    const float turned = std::fmod(std::fmod(_root->getRotation(), 360.0f) + 360.0f, 360.0f);
    refusalcue::show(_frontLayer, place, std::fabs(turned - 180.0f) < 90.0f ? 180.0f : 0.0f);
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
