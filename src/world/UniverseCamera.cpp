// The camera: the root node moves so that the hero stays centred, eased per
// frame, and never so far that space beyond the map shows; dragging and zoom.
#include "world/Universe.h"

#include <cmath>

#include "app/AppController.h"
#include "data/DataManager.h"
#include "data/JsonUtils.h"
#include "engine/actions/ColorActions.h"
#include "engine/actions/EaseActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/TransformActions.h"
#include "engine/core/Director.h"
#include "input/MobileLayer.h"
#include "world/Unit.h"
#include "world/UnitLayer.h"
#include "world/World.h"

namespace pw {

namespace {

constexpr float kTiny = 0.001f;
const Vec2 kDefaultCameraEase{0.06667f, 1.0f};

bool sameRect(const Rect& a, const Rect& b)
{
    return a.origin.x == b.origin.x && a.origin.y == b.origin.y && a.size.width == b.size.width &&
           a.size.height == b.size.height;
}

float floatOf(const Json::Value& record, const char* key, float fallback)
{
    const Json::Value& value = record[key];
    return value.isNumeric() ? value.asFloat() : fallback;
}

} // namespace

void Universe::updateCameraWithEase(float ex, float ey)
{
    if (ex < kTiny && ey < kTiny) return;
    Unit* hero = getCurrentHero();
    if (!hero || !_root || !hero->getParent()) return;

    const Director* director = Director::getInstance();
    const Vec2 centre = director->getVisibleOrigin() +
                        Vec2{director->getVisibleSize().width / 2, director->getVisibleSize().height / 2};
    const Vec2 delta = hero->getParent()->convertToWorldSpace(hero->getPosition()) - centre;
    if (delta.x == 0.0f && delta.y == 0.0f) return;

    const Vec2 old = _root->getPosition();
    _root->setPosition(old - delta);
    const Rect box = _root->getBoundingBox();
    const bool moved = setRootInView();
    const Vec2 target = _root->getPosition();
    _heroHeightOffset = 0.0f;
    _root->setPosition(Vec2{old.x + (target.x - old.x) * ex, old.y + (target.y - old.y) * ey});
    if (moved && !sameRect(_root->getBoundingBox(), box)) setRootInView();
}

bool Universe::setRootInView()
{
    if (!_root) return false;
    Node* parent = _root->getParent();
    if (!parent) return false;
    const Director* director = Director::getInstance();
    const Vec2 low = parent->convertToNodeSpace(director->getVisibleOrigin());
    const Vec2 high = parent->convertToNodeSpace(director->getVisibleOrigin() + Vec2{director->getVisibleSize().width, director->getVisibleSize().height});
    bool moved = false;
    Vec2 position = _root->getPosition();
    Rect box = _root->getBoundingBox();
    if (box.getMinX() > low.x) {
        position.x -= box.getMinX() - low.x;
        moved = true;
    }
    if (box.getMinY() > low.y) {
        position.y -= box.getMinY() - low.y;
        moved = true;
    }
    if (moved) {
        _root->setPosition(position);
        box = _root->getBoundingBox();
    }
    bool movedBack = false;
    if (box.getMaxX() < high.x) {
        position.x += high.x - box.getMaxX();
        movedBack = true;
    }
    if (box.getMaxY() < high.y) {
        position.y += high.y - box.getMaxY();
        movedBack = true;
    }
    if (movedBack) _root->setPosition(position);
    return moved || movedBack;
}

void Universe::dragCamera(const Vec2& delta)
{
    if (!_isInit || !_isLoaded || _flipping) return;
    World* world = getCurrentWorld();
    UnitLayer* layer = world ? world->getUnitLayer() : nullptr;
    if (!layer) return;
    for (Unit* hero : layer->getHeroes()) {
        if (hero->getLevelEnded() || !hero->canBeControlled() || hero->getCharacterState() != 0) return;
    }
    _dragging = true;
    dragRoot(delta);
}

void Universe::dragRoot(const Vec2& delta)
{
    if (!_root || (std::fabs(delta.x) < kTiny && std::fabs(delta.y) < kTiny)) return;
    _root->setPosition(_root->getPosition() + delta);
    setRootInView();
}

void Universe::dragCameraStop()
{
    _dragging = false;
}

void Universe::zoomIn(int index)
{
    if (!AppController::getInstance()->isFreshEntry() || _zoomed || !_root) return;
    const Json::Value& preset = DataManager::getInstance()->getZoomPreset(index);
    if (!preset.isObject()) return;
    _zoomed = true;
    const float duration = floatOf(preset, "duration", 0.0f);
    const float uiDuration = floatOf(preset, "uiDuration", duration);
    const float scale = floatOf(preset, "scale", 1.5f);
    _cameraEase = JsonUtils::getVec2(preset, "ease", Vec2{1, 1});
    _root->runAction(EaseSineIn::create(ScaleBy::create(duration, scale)));
    if (_mobileLayer) {
        _padShownBeforeZoom = _mobileLayer->isVisible() && _mobileLayer->getOpacity() > 0;
        _mobileLayer->runAction(Sequence::create(FadeOut::create(uiDuration), Hide::create()));
        _mobileLayer->setAllButtonsEnable(false);
    }
}

void Universe::zoomOut(int index)
{
    if (!_zoomed || !_root) return;
    const Json::Value& preset = DataManager::getInstance()->getZoomPreset(index);
    if (!preset.isObject()) return;
    _zoomed = false;
    _cameraEase = kDefaultCameraEase;
    const float duration = floatOf(preset, "duration", 0.0f);
    const float uiDuration = floatOf(preset, "uiDuration", duration);
    const float scale = floatOf(preset, "scale", 1.5f);
    if (scale != 0.0f) _root->runAction(EaseSineOut::create(ScaleBy::create(duration, 1.0f / scale)));
    if (_mobileLayer) {
        // A pad the player never had (a desktop's, hidden until touched)
        // stays hidden.
        if (_padShownBeforeZoom) {
            _mobileLayer->setVisible(true);
            _mobileLayer->runAction(FadeIn::create(uiDuration));
        }
        _mobileLayer->setAllButtonsEnable(true);
    }
}

float Universe::getZoomDuration(int index) const
{
    const Json::Value& preset = DataManager::getInstance()->getZoomPreset(index);
    return preset.isObject() ? floatOf(preset, "duration", 0.0f) : 0.0f;
}

} // namespace pw
