/*
 * Keeps a screen-sized colour backing in the scene and a map-sized picture under the universe's
 * root, one set for each world that has this component. Entering creates the backing and
 * subscribes to three messages; the picture is built only when map loading reports stage 1, since
 * it needs the map's size. From then on the flip message fades both parts together and the pause
 * message halts the picture. Leaving ends the subscriptions and takes both out of the tree; the
 * destructor drops the reference held on the backing.
 */
#include "world/BGLayer.h"

#include <algorithm>
#include <string>

#include "data/ChapterLevelManager.h"
#include "engine/actions/ActionInterval.h"
#include "engine/actions/ColorActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/Sequence.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/Layer.h"
#include "engine/core/Scene.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Sprite.h"
#include "engine/ui/LayoutReader.h"
#include "framework/MessageId.h"
#include "ui/NodeScale.h"
#include "world/FlipFade.h"
#include "world/Universe.h"
#include "world/World.h"
#include "world/WorldMessages.h"

namespace pw {

namespace {

// The two orders apply under different parents: -10 among the root's children, below the worlds at
// 0 and 5, and -101 among the scene's children.
constexpr int kBGLayerZOrder = -10;
constexpr int kBackingZOrder = -101;
const char* const kGuideNames[] = {"1", "2", "3"};

// "<prefix>C_L_S_<world><suffix>" for the current section.
std::string sectionName(const std::string& prefix, const char* world, const std::string& suffix)
{
    // A section named 1_2_3 with prefix "res/", world "white" and suffix ".csb" gives
    // "res/1_2_3_white.csb".
    return prefix + ChapterLevelManager::getInstance().getCurrentSectionName() + "_" + world + suffix;
}

// The backdrop covers the map exactly, stretched on each axis.
constexpr int kStretch = 3;

void stretchTo(Node* node, const Size& size)
{
    scaleNodeToSize(node, size, kStretch);
}

// The sky goes on above the map: the picture's top rows drawn on upwards, so
// that the camera, which may look past the map's top edge, finds sky there and
// not the plain colour behind the worlds (the ground's colour).
// As far as the camera may look past the map: one screen, at the root's scale.
float skyAboveMap(const Size& map)
{
    const Node* root = Universe::getInstance()->getRoot();
    // A missing root or a scale of zero or less counts as 1, so the division below is defined.
    // With a screen 640 high and a scale of 0.5 the camera sees 1280 map units: a map 1000 high
    // gets 1280 of sky, one 2000 high gets 2000.
    const float scale = root && root->getScaleY() > 0.0f ? root->getScaleY() : 1.0f;
    return std::max(map.height, Director::getInstance()->getVisibleSize().height / scale);
}

void extendSkyUpwards(Sprite* sky, float height)
{
    Texture2D* texture = sky ? sky->getTexture() : nullptr;
    const Size picture = sky ? sky->getContentSize() : Size{};
    if (!texture || picture.width <= 0.0f || picture.height < 2.0f || sky->getScaleY() <= 0.0f) return;
    constexpr float kRows = 2.0f;
    Sprite* above = Sprite::createWithTexture(texture, Rect{0.0f, 0.0f, picture.width, kRows});
    if (!above) return;
    above->setAnchorPoint(Vec2{0.0f, 0.0f});
    above->setPosition(Vec2{0.0f, picture.height});
    // The strip is the sky's child and inherits its scale, so that scale is divided out. For a
    // height of 1280 under a sky scaled by 2 the factor is 320: 2 rows * 320 * 2 = 1280.
    above->setScaleY(height / sky->getScaleY() / kRows);
    sky->addChild(above, 0, "above");
}

} // namespace

BGLayer* BGLayer::create()
{
    auto* layer = new BGLayer();
    if (!layer->Node::init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

BGLayer::~BGLayer()
{
    // The backing is the scene's child, not this node's, so it has to be removed here; the release
    // pairs with the retain in onCompEnter.
    if (_colorLayer) {
        _colorLayer->removeFromParent();
        _colorLayer->release();
    }
    clearAllComps();
    clearAllHandlers();
}

void BGLayer::onCompAttach(World* owner)
{
    Comp<World>::onCompAttach(owner);
    GameEntity::initWithContext(owner);
    if (owner) owner->bindBGLayer(this);
}

void BGLayer::onCompEnter()
{
    World* world = getOwner();
    Universe* universe = Universe::getInstance();
    const Size visible = Director::getInstance()->getVisibleSize();
    const bool white = world && world->isWhite();
    _colorLayer = LayerColor::create(white ? Color4B{255, 255, 255, 255} : Color4B{0, 0, 0, 255}, visible.width,
                                     visible.height);
    // The pointer is used until the destructor, also after the backing has left the scene or when
    // there was no scene to join.
    _colorLayer->retain();
    _colorLayer->setPosition(Vec2{});
    if (Scene* scene = universe->getScene()) scene->addChild(_colorLayer, kBackingZOrder);
    universe->subscribeMessage(this, MessageId::MapLoadStatusChanged,
                               [this](GameMessage* message) { onMapLoadStatusChanged(message); });
    universe->subscribeMessage(this, MessageId::FlipWorld, [this](GameMessage* message) { onFlipWorld(message); });
    universe->subscribeMessage(this, MessageId::PauseChanged,
                               [this](GameMessage* message) { onPauseChanged(message); });
    if (Node* root = universe->getRoot()) root->addChild(this, kBGLayerZOrder);
}

void BGLayer::onCompExit()
{
    // The handlers capture this, so they must not outlast the layer.
    Universe::getInstance()->unsubscribeAllMessages(this);
    if (_colorLayer) _colorLayer->removeFromParent();
    if (World* world = getOwner()) {
        // If another layer has been bound since, its binding stays.
        if (world->getBGLayer() == this) world->bindBGLayer(nullptr);
    }
    Node::removeFromParent();
}

void BGLayer::onMapLoadStatusChanged(GameMessage* message)
{
    const auto* stage = message->getData<LoadStageData>();
    World* world = getOwner();
    if (!stage || stage->stage != 1 || !world) return;
    const Size map = world->getContentSize();
    // Place and rotation come before loadBackground, because hideGuide converts the guides'
    // positions through this node's transform.
    setPosition(Vec2{map.width / 2, map.height / 2});
    // As a child of the world the layer would already turn with it; under the root it needs its
    // own half turn.
    if (getParent() != world) setRotation(world->isCurrent() ? 0.0f : 180.0f);
    loadBackground();
    // Only the current world's backdrop shows.
    showBackdrop(world->isCurrent(), 0.0f);
}

void BGLayer::loadBackground()
{
    World* world = getOwner();
    const char* colour = world->isWhite() ? "white" : "black";
    const Size map = world->getContentSize();
    if (_background) {
        _background->removeFromParent();
        // Only the child list kept the old picture alive, and the return for a missing picture
        // below would leave this pointer dangling.
        _background = nullptr;
    }
    FileUtils& files = FileUtils::getInstance();
    const std::string scene = sectionName("res/", colour, ".csb");
    Node* background = nullptr;
    if (files.isFileExist(scene)) {
        background = LayoutReader::createNode(scene);
        if (background) {
            if (Node* bg = background->getChildByName("bg")) {
                stretchTo(bg, map);
                extendSkyUpwards(dynamic_cast<Sprite*>(bg), skyAboveMap(map));
            }
            Universe::getInstance()->parseDynamicElement(background);
        }
    }
    // Reached when the scene file is absent and also when it exists but yields no node.
    if (!background) {
        std::string picture = sectionName("res/bg-/", colour, ".jpg");
        if (!files.isFileExist(picture)) picture = std::string("art/bg/default_") + colour + ".png";
        Sprite* sprite = Sprite::create(picture);
        if (!sprite) {
            logWarning("background: no picture \"" + picture + "\"");
            return;
        }
        stretchTo(sprite, map);
        extendSkyUpwards(sprite, skyAboveMap(map));
        background = sprite;
    }
    // showBackdrop changes the opacity of this node alone; cascading carries it to the children.
    background->setCascadeOpacityEnabled(true);
    addChild(background);
    _background = background;
    hideGuide();
}

void BGLayer::showBackdrop(bool shown, float duration)
{
    Node* parts[] = {_colorLayer, _background};
    for (Node* part : parts) {
        if (!part) continue;
        // An unfinished fade out still has its Hide to run, which would hide a part that is now
        // meant to show.
        part->stopAllActions();
        if (duration <= 0.0f) {
            part->setVisible(shown);
            part->setOpacity(shown ? 255 : 0);
        } else if (shown) {
            part->setVisible(true);
            part->runAction(createFlipFadeIn(duration));
        } else {
            part->runAction(Sequence::create(createFlipFadeOut(duration), Hide::create()));
        }
    }
}

void BGLayer::onFlipWorld(GameMessage* message)
{
    const auto* flip = message->getData<FlipWorldData>();
    World* world = getOwner();
    if (!flip || flip->phase != 0 || !world) return;
    // Phase 0 comes before the count changes: the current world is the one
    // being left.
    showBackdrop(!world->isCurrent(), flip->duration);
}

void BGLayer::onPauseChanged(GameMessage* message)
{
    const auto* pause = message->getData<PauseChangedData>();
    if (!pause || !_background) return;
    // The isRunning checks keep exit and enter paired when a message repeats, and the picture does
    // not restart while this layer itself is not running.
    if (pause->current == 1 && _background->isRunning()) _background->onExit();
    else if (pause->current == 0 && !_background->isRunning() && isRunning()) _background->onEnter();
}

void BGLayer::showGuide()
{
    Node* front = Universe::getInstance()->getFrontLayer();
    if (!front) return;
    float delay = 0.0f;
    for (const char* name : kGuideNames) {
        Node* guide = front->getChildByName(name);
        if (guide) {
            guide->stopAllActions();
            // The waits add up so that the pictures appear at 0, 0.5 and 1 s but all begin to fade
            // out at 3.75 s; for the second, 0.5 + 0.25 + 3.0.
            guide->runAction(Sequence::create(DelayTime::create(delay), Show::create(), FadeIn::create(0.25f),
                                              DelayTime::create(3.5f - delay), FadeOut::create(0.25f),
                                              Hide::create()));
        }
        delay += 0.5f;
    }
}

void BGLayer::hideGuide()
{
    Node* front = Universe::getInstance()->getFrontLayer();
    if (!front || !_background) return;
    for (const char* name : kGuideNames) {
        Node* guide = _background->getChildByName(name);
        if (!guide) continue;
        // Needs the old parent, so it is read before the guide is detached.
        const Vec2 screen = guide->getParent()->convertToWorldSpace(guide->getPosition());
        // Holds the guide between the two parents, when no child list does.
        guide->retain();
        guide->removeFromParent();
        guide->setPosition(front->convertToNodeSpace(screen));
        guide->setOpacity(0);
        guide->setVisible(false);
        front->addChild(guide, 0, std::string(name));
        guide->release();
    }
}

} // namespace pw
