// The flip: turning the root half round so that the other world becomes the
// current one, and what may forbid it.
#include "world/Universe.h"

#include <cmath>

#include "engine/actions/ColorActions.h"
#include "engine/actions/EaseActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/TransformActions.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Sprite.h"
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

// Over the worlds (the root, 0) and under the overlay and the pad (10).
constexpr int kFadeFlipPictureZOrder = 5;
constexpr const char* kFadeFlipPicture = "fade flip";
// Points between the top of her head and the cue's centre.
constexpr float kRefusalCueGap = 64.0f;

} // namespace

// A missing hero does not count against it; only a pause, a running flip or a hero whose level has
// ended does.
bool Universe::isEnable() const
{
    if (_paused || _flipping) return false;
    Unit* hero = getCurrentHero();
    return !(hero && hero->getLevelEnded());
}

// Returns -1 when the universe's state or a held reference forbids flipping, 0 when there is no
// hero or the hero refuses, and 1 when a flip may start.
int Universe::canFlip()
{
    if (!checkFlipRef() || !isEnable()) return -1;
    // Without a hero in the current world there is nobody to flip.
    Unit* hero = getCurrentHero();
    if (!hero) return 0;
    return hero->canFlip() ? 1 : 0;
}

Universe::FlipStyle Universe::getFlipStyle() const
{
    if (_flipStyleOverride) return *_flipStyleOverride;
    return isReducedMotionChosen() ? FlipStyle::Fade : FlipStyle::Turn;
}

bool Universe::isReducedMotionChosen() const
{
    return _reducedMotionPreset || UserDataManager::getInstance().getReducedMotion();
}

void Universe::chooseReducedMotion(bool reduced)
{
    UserDataManager::getInstance().setReducedMotion(reduced);
    _reducedMotionPreset = false;
}

int Universe::flip()
{
    const int r = canFlip();
    if (r != 1) return r;
    dragCameraStop();
    if (getFlipStyle() == FlipStyle::Fade) forcedFade(kFadeFlipDuration);
    else forcedFlip(_flipDuration);
    UserDataManager::getInstance().addCurrentFlipTimes(1);
    return 1;
}

void Universe::turnRoot(float duration)
{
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
    Node* parent = _root->getParent();
    if (!parent) return;
    const Vec2 local = _root->convertToNodeSpace(pivot);
    const Size& size = _root->getContentSize();
    if (size.width > 0 && size.height > 0) {
        setAnchorKeepingPlace(_root, Vec2{local.x / size.width, local.y / size.height});
    }
    const Vec2 from = parent->convertToNodeSpace(pivot);
    const Vec2 to = parent->convertToNodeSpace(Vec2{2.0f * screen.getMidX() - pivot.x, pivot.y});
    const Vec2 slide{to.x - from.x, 0.0f};
    if (duration <= 0.0f) {
        _root->setRotation(_root->getRotation() + 180.0f);
        _root->setPosition(_root->getPosition() + slide);
        return;
    }
    if (slide.x != 0.0f) _root->runAction(EaseSineInOut::create(MoveBy::create(duration * 0.99f, slide)));
    _root->runAction(EaseSineInOut::create(RotateBy::create(duration, 180.0f)));
}

void Universe::forcedFlip(float duration)
{
    if (!_root) return;
    _flipping = true;
    turnRoot(duration);
    FlipWorldData started{0, duration};
    postMessage(MessageId::FlipWorld, &started);
    _root->runAction(Sequence::create(DelayTime::create(duration),
                                      CallFunc::create([this, duration] { onFlipTurned(duration); })));
}

void Universe::forcedFade(float duration)
{
    if (!_root || !_scene) return;
    _flipping = true;
    // The picture of the world being left, without the overlay and the pad,
    // which stay live above it.
    Sprite* leaving = nullptr;
    const Rect screen = visibleRect();
    if (RenderTexture* shot = RenderTexture::create(static_cast<int>(screen.size.width),
                                                    static_cast<int>(screen.size.height))) {
        shot->setVirtualViewport(screen);
        const bool uiShown = _uiLayer && _uiLayer->isVisible();
        if (_uiLayer) _uiLayer->setVisible(false);
        shot->beginWithClear(Color4F{0.0f, 0.0f, 0.0f, 1.0f});
        shot->render(_scene);
        shot->end();
        if (_uiLayer) _uiLayer->setVisible(uiShown);
        leaving = shot->getSprite();
    }
    // The worlds swap at once underneath: every layer shows or hides without
    // its own fade, the picture does the fading.
    turnRoot(0.0f);
    FlipWorldData started{0, 0.0f};
    postMessage(MessageId::FlipWorld, &started);
    if (leaving) {
        leaving->setName(kFadeFlipPicture);
        leaving->setAnchorPoint(Vec2{0.5f, 0.5f});
        leaving->setPosition(Vec2{screen.getMidX(), screen.getMidY()});
        _scene->addChild(leaving, kFadeFlipPictureZOrder);
        // Linear: one even change of brightness from one world to the other,
        // never a flash.
        leaving->runAction(Sequence::create(FadeOut::create(duration), RemoveSelf::create()));
    }
    _root->runAction(Sequence::create(DelayTime::create(duration), CallFunc::create([this] { onFlipTurned(0.0f); })));
}

// Flag, count and z order are settled before the closing message, so its listeners see the
// finished flip.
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
    if (entity) ++_flipRefs[entity->getEntityID()];
}

void Universe::releaseFlipRef(GameEntity* entity)
{
    if (!entity) return;
    auto held = _flipRefs.find(entity->getEntityID());
    if (held != _flipRefs.end() && --held->second <= 0) _flipRefs.erase(held);
}

bool Universe::checkFlipRef()
{
    for (auto it = _flipRefs.begin(); it != _flipRefs.end();) {
        if (!GameEntity::getEntityByID(it->first)) it = _flipRefs.erase(it);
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
