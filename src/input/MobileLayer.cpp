// The on-screen pad: layout, buttons, per-frame polling of the direction
// buttons, tutorial lighting and the camera drag.
#include "input/MobileLayer.h"

#include "app/AppController.h"
#include "data/ChapterLevelManager.h"
#include "data/SkillRules.h"
#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouch.h"
#include "engine/events/Touch.h"
#include "engine/render/Sprite.h"
#include "engine/ui/LayoutReader.h"
#include "engine/ui/NodePath.h"
#include "framework/MessageId.h"
#include "input/ButtonController.h"
#include "input/ControllerManager.h"

namespace pw {

namespace {

// Builds the touch pad from a layout file and turns touches into pressed and released events of
// the controller manager. Skill and pause buttons report through ButtonController callbacks, while
// update polls Left and Right against all current touches. Both routes meet in emitControlEvent,
// which raises _emitting so that the subscription made in onEnter does not hide the pad for its
// own presses. With auto hide on, a touch shows the pad and a press from elsewhere hides it. The
// same layer lights buttons for tutorial tips and passes drags on free screen space to a handler.
constexpr float kPulseTime = 0.5f;
constexpr float kPulseScale = 1.05f;
constexpr float kTipsFadeTime = 0.3f;
constexpr float kGlowScale = 0.63f;
constexpr std::uint8_t kDimOpacity = 128;

// One cycle lasts a second, half up and half down. ScaleBy multiplies the current scale, so the
// second half uses the reciprocal: 0.63 * 1.05 = 0.6615, and dividing by 1.05 gives 0.63 again.
// Without that, the node would grow with each repeat.
ActionInterval* makePulse()
{
    return Sequence::create(Spawn::create(FadeTo::create(kPulseTime, 255), ScaleBy::create(kPulseTime, kPulseScale)),
                            Spawn::create(FadeTo::create(kPulseTime, kDimOpacity),
                                          ScaleBy::create(kPulseTime, 1.0f / kPulseScale)));
}

// Tips types 1..6 as keys; None for the rest.
int keyOfTipsType(int tipsType)
{
    // The numbers do not follow the order A, B, X, Y: 3 is Y and 4 is X.
    switch (tipsType) {
    case 1: return ControllerKey::A;
    case 2: return ControllerKey::B;
    case 3: return ControllerKey::Y;
    case 4: return ControllerKey::X;
    case 5: return ControllerKey::Left;
    case 6: return ControllerKey::Right;
    default: return ControllerKey::None;
    }
}

} // namespace

MobileLayer* MobileLayer::create(ControllerManager* manager)
{
    // The cast gives null when the application's manager is of another kind. The pad is then not
    // built, because later code uses _manager without checking it.
    if (!manager) manager = dynamic_cast<ControllerManager*>(AppController::getInstance()->getControllerManager());
    if (!manager) {
        logWarning("MobileLayer: no controller manager, the on-screen pad is not built");
        return nullptr;
    }
    auto* layer = new MobileLayer(manager);
    if (!layer->init()) {
        layer->release();
        return nullptr;
    }
    // The caller gets an autoreleased layer and must add it to a parent or retain it to keep it.
    layer->autorelease();
    return layer;
}

MobileLayer::MobileLayer(ControllerManager* manager) : _manager(manager) {}

// The listeners' callbacks capture `this`, so they must not outlive the layer. onExit has normally
// removed the show listener already, but the drag listener stays registered from init until here.
MobileLayer::~MobileLayer()
{
    EventDispatcher* dispatcher = Director::getInstance()->getEventDispatcher();
    if (_showListener) dispatcher->removeEventListener(_showListener.get());
    if (_dragListener) dispatcher->removeEventListener(_dragListener.get());
    if (_manager) _manager->unsubscribeAllMessages(this);
}

bool MobileLayer::init()
{
    _uiNode = LayoutReader::createNode(kLayoutFile);
    if (!_uiNode) return false;
    addChild(_uiNode, 0, std::string("MobileNode"));
    setCascadeOpacityEnabled(true);
    _uiNode->setCascadeOpacityEnabled(true);

    layoutPanels();
    for (const auto& [path, key] : {std::pair{"PanelDirection/SpriteLeft", ControllerKey::Left},
                                    std::pair{"PanelDirection/SpriteRight", ControllerKey::Right}}) {
        Node* node = findChild(_uiNode, path);
        // A direction whose node is missing from the layout is skipped. Its slot stays null, and
        // pollButton then reports it as not pressed.
        ButtonController* button = node ? ButtonController::create(node, false) : nullptr;
        if (!button) continue;
        // Polled in update: no callbacks.
        button->setSizeFactor(Size(1.3f, 1.3f));
        _buttons[static_cast<std::size_t>(key)] = button;
    }
    setUpSkillButtons();
    setUpMenu();

    auto* drag = EventListenerTouchOneByOne::create();
    // A one-by-one listener gets the moves of a touch only if it claimed the touch here, so
    // canDrag decides once for the whole drag.
    drag->onTouchBegan = [this](Touch* touch, Event*) { return canDrag(touch->getLocation()); };
    drag->onTouchMoved = [this](Touch* touch, Event*) {
        // The handler is checked again because it may have been cleared since the touch began.
        if (_dragHandler) _dragHandler(touch->getLocation() - touch->getPreviousLocation());
    };
    _dragListener = drag;
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(drag, this);

    // The pad starts hidden, and the listener added in onEnter reveals it on a touch.
    setAutoHide(true);
    scheduleUpdate();
    return true;
}

void MobileLayer::layoutPanels()
{
    const Director* director = Director::getInstance();
    const Size visible = director->getVisibleSize();
    const float frameWidth = director->getView().getFrameSize().width;
    // Headless runs have no frame: keep the design scale.
    const float scale = frameWidth > 0.0f ? visible.width / frameWidth : 1.0f;
    if (Node* panel = findChild(_uiNode, "PanelDirection")) {
        panel->setPosition(0, 0);
        panel->setScale(scale);
    }
    if (Node* panel = findChild(_uiNode, "PanelSkill")) {
        panel->setPosition(visible.width, 0);
        panel->setScale(scale);
    }
    if (Node* panel = findChild(_uiNode, "PanelMenu")) panel->setPosition(visible.width, visible.height);
}

void MobileLayer::setUpSkillButtons()
{
    const ChapterLevelManager& levels = ChapterLevelManager::getInstance();
    const int chapter = levels.getCurrentChapter();
    const int level = levels.getCurrentLevel();
    const int section = levels.getCurrentSection();
    // The same rules as the hero's skill switches: jump and flip come after the
    // very first section, clone in chapter 3 and blur in chapter 4, each after
    // that chapter's first section.
    const std::pair<const char*, int> skills[] = {
        {"PanelSkill/SpriteA", ControllerKey::A},
        {"PanelSkill/SpriteB", ControllerKey::B},
        {"PanelSkill/SpriteX", ControllerKey::X},
        {"PanelSkill/SpriteY", ControllerKey::Y},
    };
    for (const auto& [path, key] : skills) {
        Node* node = findChild(_uiNode, path);
        if (!node) continue;
        unlightButton(node);
        bool hidden = false;
        // One rule governs both A and B, so these two buttons appear together.
        if (key == ControllerKey::A || key == ControllerKey::B) hidden = !skillrules::isFlipOpen(chapter, level, section);
        if (key == ControllerKey::Y) hidden = !skillrules::isCloneOpen(chapter, level, section);
        if (key == ControllerKey::X) hidden = !skillrules::isBlurOpen(chapter, level, section);
        if (hidden) setButtonShown(node, false);
        // Hidden buttons get a controller too. onTipsStateChanged finds its node through that
        // controller, so without it a tip could not reveal the button later.
        addButtonController(node, key);
    }
}

void MobileLayer::setUpMenu()
{
    if (Node* tips = findChild(_uiNode, "PanelMenu/tips")) {
        // This controller is not stored in _buttons, so setAllButtonsEnable does not reach it.
        if (ButtonController* button = ButtonController::create(tips, true)) {
            button->setReleasedCallback([this](Node*) {
                if (isShowing(101) && _skipHandler) _skipHandler();
            });
        }
    }
    // Screen recording is a platform service this build does not offer.
    setButtonShown(findChild(_uiNode, "PanelMenu/camera"), false);
    setButtonShown(findChild(_uiNode, "PanelMenu/rec"), false);
    if (Node* pause = findChild(_uiNode, "PanelMenu/SpritePause")) {
        if (ButtonController* button = ButtonController::create(pause, true)) {
            button->setSizeFactor(Size(2.0f, 2.0f));
            // Only the press is reported for Pause; there is no released callback.
            button->setPressedCallback(
                [this](Node*) { emitControlEvent(ControllerEventType::Pressed, ControllerKey::Pause); });
            _buttons[ControllerKey::Pause] = button;
        }
    }
}

void MobileLayer::addButtonController(Node* node, int key)
{
    // The key check protects the array index below. A node that already has a controller is left
    // alone, so that one touch does not report twice.
    if (!node || !isControllerKey(key) || ButtonController::getButtonControllerAtNode(node)) return;
    ButtonController* button = ButtonController::create(node, true);
    if (!button) return;
    button->setSizeFactor(Size(1.2f, 1.2f));
    button->setPressedCallback([this, key](Node*) { emitControlEvent(ControllerEventType::Pressed, key); });
    button->setReleasedCallback([this, key](Node*) { emitControlEvent(ControllerEventType::Released, key); });
    _buttons[static_cast<std::size_t>(key)] = button;
}

// Callers choose the limit. Presses and skipping need 101 and dragging needs 100, so at a
// displayed opacity of exactly 100 the camera can be dragged but no button can be pressed.
bool MobileLayer::isShowing(int minOpacity) const
{
    return isVisible() && getDisplayedOpacity() >= minOpacity;
}

void MobileLayer::emitControlEvent(int type, int key)
{
    // Only presses are dropped while the pad is hidden or faint. Releases go through, so a key
    // that was held when the pad disappeared does not stay down.
    if (type == ControllerEventType::Pressed && !isShowing(101)) return;
    // Marks the pad's own events so that auto hide does not react to them.
    _emitting = true;
    _manager->emitControlEvent(type, key);
    _emitting = false;
}

// Gives null for a key out of range and for a slot that was never filled, so callers must check
// the result.
ButtonController* MobileLayer::getButtonController(int key) const
{
    return key >= 0 && key < ControllerKey::Count ? _buttons[static_cast<std::size_t>(key)] : nullptr;
}

Node* MobileLayer::getPanelSkill() const
{
    return findChild(_uiNode, "PanelSkill");
}

Node* MobileLayer::getButtonA() const { return findChild(_uiNode, "PanelSkill/SpriteA"); }
Node* MobileLayer::getButtonB() const { return findChild(_uiNode, "PanelSkill/SpriteB"); }
Node* MobileLayer::getButtonX() const { return findChild(_uiNode, "PanelSkill/SpriteX"); }
Node* MobileLayer::getButtonY() const { return findChild(_uiNode, "PanelSkill/SpriteY"); }

Vec2 MobileLayer::worldPositionOf(const Node* node) const
{
    if (!node || !node->getParent()) return Vec2();
    // A node's position is in its parent's space, so the parent does the conversion. A null or
    // detached node gives the zero vector.
    return node->getParent()->convertToWorldSpace(node->getPosition());
}

Vec2 MobileLayer::getButtonAWorldPosition() const { return worldPositionOf(getButtonA()); }
Vec2 MobileLayer::getButtonBWorldPosition() const { return worldPositionOf(getButtonB()); }
Vec2 MobileLayer::getButtonXWorldPosition() const { return worldPositionOf(getButtonX()); }
Vec2 MobileLayer::getButtonYWorldPosition() const { return worldPositionOf(getButtonY()); }

void MobileLayer::lightButton(Node* node)
{
    if (!node) return;
    // Clearing first keeps a second call from adding another glow or running two pulses on the
    // same node.
    unlightButton(node);
    if (Node* one = node->getChildByName("1")) {
        one->setVisible(true);
        // An earlier pulse may have been stopped halfway. Since the new one scales relative to the
        // current size, the scale and opacity must start from known values.
        one->setScale(1.0f);
        one->setOpacity(kDimOpacity);
        one->runAction(RepeatForever::create(makePulse()));
    }
    if (Sprite* glow = Sprite::create(kGlowPicture)) {
        glow->setPosition(node->getAnchorPointInPoints());
        glow->setScale(kGlowScale);
        glow->setOpacity(kDimOpacity);
        glow->runAction(RepeatForever::create(makePulse()));
        // The name is what lets unlightButton find and remove the glow.
        node->addChild(glow, 1, std::string(kGlowName));
    }
}

void MobileLayer::unlightButton(Node* node)
{
    if (!node) return;
    if (Node* one = node->getChildByName("1")) {
        one->setVisible(false);
        one->stopAllActions();
    }
    node->removeChildByName(kGlowName);
}

// Sets visibility and opacity together, and accepts null, so callers can pass a findChild result
// directly.
void MobileLayer::setButtonShown(Node* node, bool shown)
{
    if (!node) return;
    node->setVisible(shown);
    node->setOpacity(shown ? 255 : 0);
}

// Includes Left and Right. They have no callbacks, but pollButton checks the enabled state, so a
// held direction is released at the next update after being disabled.
void MobileLayer::setAllButtonsEnable(bool enable)
{
    for (ButtonController* button : _buttons) {
        if (button) button->setEnable(enable);
    }
}

void MobileLayer::setFlipButtonEnable(bool enable)
{
    // Repeated calls with the same value stop here. The overlay is created the first time the
    // button is disabled, and after that it is only shown or hidden.
    if (enable == _flipEnabled) return;
    _flipEnabled = enable;
    Node* flip = getButtonB();
    if (!flip) return;
    Node* disabled = flip->getChildByName("disable");
    if (!disabled && !enable) {
        disabled = Sprite::create(kDisabledPicture);
        if (disabled) {
            const Size& size = flip->getContentSize();
            disabled->setPosition(size.width * 0.5f, size.height * 0.5f);
            flip->addChild(disabled, 0, std::string("disable"));
        }
    }
    if (disabled) disabled->setVisible(!enable);
    if (ButtonController* button = getButtonController(ControllerKey::B)) button->setEnable(enable);
}

bool MobileLayer::canDrag(const Vec2& point) const
{
    if (!_dragHandler || !isShowing(100)) return false;
    // Bounding boxes of children are in the parent's space, so the point is converted to that of
    // _uiNode. A drag can start only outside all of its direct children, and a child counts even
    // while it is invisible.
    const Vec2 local = _uiNode->convertToNodeSpace(point);
    for (const Node* child : _uiNode->getChildren()) {
        if (child->getBoundingBox().containsPoint(local)) return false;
    }
    return true;
}

bool MobileLayer::pollButton(int key, const std::vector<RefPtr<Touch>>& touches) const
{
    const ButtonController* button = getButtonController(key);
    if (!button || !button->getEnable()) return false;
    // One touch inside the enlarged target is enough, wherever that touch began. That is how a
    // finger can slide onto a direction button.
    for (const RefPtr<Touch>& touch : touches) {
        if (ButtonController::hitsTarget(button->getTarget(), touch->getLocation(), button->getSizeFactor())) {
            return true;
        }
    }
    return false;
}

void MobileLayer::update(float dt)
{
    Layer::update(dt);
    // The copy holds references, so the touches stay alive while the events below run.
    const std::vector<RefPtr<Touch>> touches = Director::getInstance()->getEventDispatcher()->getAllTouches();
    // Right before left: a finger sliding across releases one and presses the
    // other within this frame, in this order.
    const bool right = pollButton(ControllerKey::Right, touches);
    // Events are sent on a change only. The flag follows the finger even when emitControlEvent
    // drops the press, so a press made while the pad is hidden is not repeated later.
    if (right != _rightPressed) {
        _rightPressed = right;
        emitControlEvent(right ? ControllerEventType::Pressed : ControllerEventType::Released, ControllerKey::Right);
    }
    // Sliding from Right to Left sends Released for Right and then Pressed for Left. The other
    // way, Right is pressed before Left is released, so both are held for a moment.
    const bool left = pollButton(ControllerKey::Left, touches);
    if (left != _leftPressed) {
        _leftPressed = left;
        emitControlEvent(left ? ControllerEventType::Pressed : ControllerEventType::Released, ControllerKey::Left);
    }
}

void MobileLayer::onTipsStateChanged(int tipsType, int state)
{
    ButtonController* button = getButtonController(keyOfTipsType(tipsType));
    if (!button) return;
    Node* node = button->getTarget();
    if (state == 0) {
        lightButton(node);
        // Without this, a Hide still waiting from state 1 would make the button vanish after it
        // had been shown again. The pulses go on, because they run on child nodes.
        node->stopAllActions();
        node->setVisible(true);
        node->runAction(FadeTo::create(kTipsFadeTime, 255));
    } else if (state == 1) {
        unlightButton(node);
        node->stopAllActions();
        // The wait lasts as long as the fade-in of state 0. Hide changes visibility only, so the
        // opacity stays as it was.
        node->runAction(Sequence::create(DelayTime::create(kTipsFadeTime), Hide::create()));
    } else if (state == 2) {
        unlightButton(node);
    }
}

// Takes effect at once: turning auto hide on hides the pad, and turning it off shows it.
void MobileLayer::setAutoHide(bool autoHide)
{
    _autoHide = autoHide;
    setVisible(!autoHide);
}

void MobileLayer::onEnter()
{
    Layer::onEnter();
    // Shows the pad on any touch, before the buttons hear it; claims nothing.
    if (!_showListener) {
        auto* show = EventListenerTouchOneByOne::create();
        show->onTouchBegan = [this](Touch*, Event*) {
            if (_autoHide) setVisible(true);
            return false;
        };
        _showListener = show;
        Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(show, kShowOnTouchPriority);
    }
    _manager->subscribeMessage(
        this, MessageId::ControlEvent,
        [this](GameMessage* message) {
            const auto* data = message->getData<ControllerEventData>();
            // Only presses that the pad did not send hide it, such as those from a keyboard or
            // game controller. Releases leave it as it is.
            if (_autoHide && !_emitting && data && data->getType() == ControllerEventType::Pressed) setVisible(false);
        },
        -1000);
}

void MobileLayer::onExit()
{
    if (_showListener) {
        Director::getInstance()->getEventDispatcher()->removeEventListener(_showListener.get());
        // The pointer must become null, or onEnter would skip registering the listener the next
        // time. A fixed-priority listener is not tied to the scene graph and would otherwise go on
        // hearing touches while the layer is off the stage.
        _showListener.reset();
    }
    _manager->unsubscribeAllMessages(this);
    Layer::onExit();
}

} // namespace pw
