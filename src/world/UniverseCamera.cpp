// The camera: the root node moves so that the hero stays in the middle across
// and at one height on the screen in both worlds, eased per frame, never past
// the map's side edges; dragging and zoom.
#include "world/Universe.h"

#include <algorithm>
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
// The zoom's scaling of the root, so that a zoom out stops a zoom in still
// under way instead of running beside it.
constexpr int kZoomActionTag = 0x5A4D;
const Vec2 kDefaultCameraEase{Universe::kCameraEaseX, Universe::kCameraEaseY};

float floatOf(const Json::Value& record, const char* key, float fallback)
{
    const Json::Value& value = record[key];
    return value.isNumeric() ? value.asFloat() : fallback;
}

} // namespace

Rect Universe::visibleRect()
{
    const Director* director = Director::getInstance();
    return Rect{director->getVisibleOrigin(), director->getVisibleSize()};
}

void Universe::updateCameraWithEase(float ex, float ey)
{
    if (ex < kTiny && ey < kTiny) return;
    Unit* hero = getCurrentHero();
    if (!hero || !_root || !hero->getParent()) return;

    // The same rule in both worlds: the view follows her across, and holds her
    // feet at a fixed height while she stands; in the air it waits for her to
    // land, unless she would leave the band that keeps her on the screen and
    // clear of the overlay at the top. Walking on a ceiling (gravity turned)
    // the rule is mirrored: her feet rest below the top edge.
    const Rect screen = visibleRect();
    const float h = screen.size.height;
    const Vec2 feet = hero->getParent()->convertToWorldSpace(hero->getPosition());
    const Vec2 head =
        hero->convertToWorldSpace(hero->getAnchorPointInPoints() + Vec2{0.0f, hero->getHeroCollideHeight()});
    const float height = std::fabs(head.y - feet.y);
    float rest = screen.getMinY() + kFeetRestShare * h;
    float low = screen.getMinY() + kFeetLowShare * h;
    float high = screen.getMaxY() - kHeadRoomShare * h - height;
    if (head.y < feet.y) {
        rest = high = screen.getMaxY() - kHeadRoomShare * h;
        low = screen.getMinY() + kFeetLowShare * h + height;
    }
    high = std::max(low, high);
    const bool settle = ey >= 1.0f || !hero->isAirborne();
    const Vec2 delta{feet.x - screen.getMidX(), settle ? feet.y - rest : 0.0f};
    if (delta.x == 0.0f && delta.y == 0.0f && feet.y >= low && feet.y <= high) return;

    const Vec2 old = _root->getPosition();
    _root->setPosition(old - delta);
    setRootInView();
    const Vec2 target = _root->getPosition();
    _heroHeightOffset = 0.0f;
    float y = old.y + (target.y - old.y) * std::min(ey, 1.0f);
    // Moving the root by m moves her on the screen by m.
    y = std::clamp(y, old.y + low - feet.y, old.y + high - feet.y);
    _root->setPosition(Vec2{old.x + (target.x - old.x) * ex, y});
    setRootInView();
}

bool Universe::setRootInView()
{
    if (!_root) return false;
    Node* parent = _root->getParent();
    if (!parent) return false;
    const Rect screen = visibleRect();
    const Vec2 low = parent->convertToNodeSpace(screen.origin);
    const Vec2 high = parent->convertToNodeSpace(Vec2{screen.getMaxX(), screen.getMaxY()});
    // Up and down the view may go one screen past the map; across, never.
    const float beyond = high.y - low.y;
    bool moved = false;
    Vec2 position = _root->getPosition();
    Rect box = _root->getBoundingBox();
    if (box.getMinX() > low.x) {
        position.x -= box.getMinX() - low.x;
        moved = true;
    }
    if (box.getMinY() - beyond > low.y) {
        position.y -= box.getMinY() - beyond - low.y;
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
    if (box.getMaxY() + beyond < high.y) {
        position.y += high.y - box.getMaxY() - beyond;
        movedBack = true;
    }
    if (movedBack) _root->setPosition(position);
    return moved || movedBack;
}

// Every hero in the current layer must be controllable, in state 0 and not finished; a single one
// that is not blocks the drag.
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
    // To a scale, not by one: a zoom out may come while this still runs (a
    // key that skips the opening), and must land on the scale from before.
    _scaleBeforeZoom = _root->getScale();
    _root->stopActionByTag(kZoomActionTag);
    Action* zoom = EaseSineIn::create(ScaleTo::create(duration, _scaleBeforeZoom * scale));
    zoom->setTag(kZoomActionTag);
    _root->runAction(zoom);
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
    _root->stopActionByTag(kZoomActionTag);
    Action* zoom = EaseSineOut::create(ScaleTo::create(duration, _scaleBeforeZoom));
    zoom->setTag(kZoomActionTag);
    _root->runAction(zoom);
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
