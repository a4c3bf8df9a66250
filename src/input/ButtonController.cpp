// Touch tracking, hit testing and click detection of the reusable touch button.
#include "input/ButtonController.h"

#include "app/AppController.h"
#include "engine/base/Color.h"
#include "engine/core/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouch.h"
#include "engine/events/Touch.h"

namespace pw {

ButtonController* ButtonController::create(Node* target, bool single)
{
    if (!target) return nullptr;
    auto* controller = new ButtonController(target, single);
    if (!controller->init()) {
        controller->release();
        return nullptr;
    }
    controller->autorelease();
    return controller;
}

ButtonController::ButtonController(Node* target, bool single) : _target(target), _single(single) {}

ButtonController::~ButtonController()
{
    if (_listener) Director::getInstance()->getEventDispatcher()->removeEventListener(_listener.get());
}

bool ButtonController::init()
{
    setName(kName);
    // The child name is the key by which getButtonControllerAtNode and the recursive enabling find
    // the controller again.
    _target->addChild(this, 0, std::string(kName));

    EventDispatcher* dispatcher = Director::getInstance()->getEventDispatcher();
    // Handlers capture `this`; the listener is removed in the destructor at the latest.
    if (_single) {
        auto* listener = EventListenerTouchOneByOne::create();
        listener->onTouchBegan = [this](Touch* touch, Event*) { return onTouchBegan(touch); };
        listener->onTouchMoved = [this](Touch* touch, Event*) { onTouchMoved(touch); };
        listener->onTouchEnded = [this](Touch* touch, Event*) { onTouchEnded(touch); };
        listener->onTouchCancelled = [this](Touch* touch, Event*) { onTouchEnded(touch); };
        _listener = listener;
    } else {
        auto* listener = EventListenerTouchAllAtOnce::create();
        listener->onTouchesBegan = [this](const std::vector<Touch*>& touches, Event*) { onTouchesBegan(touches); };
        listener->onTouchesMoved = [this](const std::vector<Touch*>& touches, Event*) { onTouchesMoved(touches); };
        listener->onTouchesEnded = [this](const std::vector<Touch*>& touches, Event*) { onTouchesEnded(touches); };
        listener->onTouchesCancelled = [this](const std::vector<Touch*>& touches, Event*) {
            onTouchesEnded(touches);
        };
        _listener = listener;
    }
    dispatcher->addEventListenerWithSceneGraphPriority(_listener.get(), this);
    return true;
}

ButtonController* ButtonController::getButtonControllerAtNode(Node* node)
{
    return node ? dynamic_cast<ButtonController*>(node->getChildByName(kName)) : nullptr;
}

// Walks the whole subtree depth first. A controller is a child of its target, so the one attached
// to `node` itself is switched too.
void ButtonController::setButtonControllerEnableRecursively(Node* node, bool enable)
{
    if (!node) return;
    for (Node* child : node->getChildren()) {
        if (auto* controller = dynamic_cast<ButtonController*>(child); controller && child->getName() == kName) {
            controller->setEnable(enable);
        }
        setButtonControllerEnableRecursively(child, enable);
    }
}

bool ButtonController::hitsTarget(const Node* target, const Vec2& worldPoint, const Size& sizeFactor)
{
    if (!target) return false;
    const Vec2 local = target->convertToNodeSpace(worldPoint);
    const Size& size = target->getContentSize();
    const Vec2& anchor = target->getAnchorPoint();
    // The origin shifts so that the anchor point stays fixed while the box grows or shrinks. A 100
    // by 50 target with anchor (0.5, 0.5) and factor 2 gives origin (-50, -25) and size 200 by
    // 100, so x runs from -50 to 150.
    const Rect box((1.0f - sizeFactor.width) * size.width * anchor.x, (1.0f - sizeFactor.height) * size.height * anchor.y,
                   size.width * sizeFactor.width, size.height * sizeFactor.height);
    return box.containsPoint(local);
}

bool ButtonController::testTouch(const Vec2& point) const
{
    // Moves are tested here as well, so disabling or hiding the target during a press makes the
    // next move count as leaving the region; the touch itself stays tracked until it ends.
    if (!_enable || !isAttached()) return false;
    if (_viewAffected && (!_target->isVisible() || _target->getDisplayedOpacity() < kMinReactiveOpacity)) return false;
    return hitsTarget(_target, point, _sizeFactor);
}

float ButtonController::now() const
{
    return _clock ? _clock() : AppController::getInstance()->getPasstime();
}

bool ButtonController::onTouchBegan(Touch* touch)
{
    // A second touch is refused while one is tracked, so the start time and the inside flag belong
    // to a single press.
    if (_touch || !touch || !testTouch(touch->getLocation())) return false;
    _touch = touch;
    _beganAt = now();
    // Retain this node: a callback may remove the button (a dialog closing).
    RefPtr<ButtonController> keep(this);
    if (_pressed) _pressed(_target);
    // The pressed callback may already have ended this touch; entering then would leave the target
    // shrunk with no touch left to restore it.
    if (_touch.get() == touch) enterRegion();
    return true;
}

void ButtonController::onTouchMoved(Touch* touch)
{
    if (!touch || _touch.get() != touch) return;
    // Callbacks run only when the hit result differs from _inside, not on each move.
    const bool hit = testTouch(touch->getLocation());
    if (hit && !_inside) {
        enterRegion();
    } else if (!hit && _inside) {
        exitRegion();
    }
}

void ButtonController::onTouchEnded(Touch* touch)
{
    if (!touch || _touch.get() != touch) return;
    RefPtr<ButtonController> keep(this);
    // Undoes the pressed look before the result callback, so that callback sees the target at its
    // normal scale. Does nothing if the finger had already left the region.
    exitRegion();
    // Both limits are strict. With the defaults of 1 second and 20 points, a press of 0.4 s ending
    // 12 points away is a click, while one of exactly 1 s is cancelled.
    const bool quick = now() - _beganAt < _clickedInterval;
    // Measured from the start point to the end point, so a finger that wandered off and came back
    // can still click.
    const bool near = touch->getLocation().distance(touch->getStartLocation()) < _clickedRadius;
    // Forget the touch before the callback, which may start another press.
    _touch.reset();
    const Callback& callback = quick && near ? _released : _cancelled;
    // Attachment is tested again because the exit callback above may have removed the button from
    // its target.
    if (callback && isAttached()) callback(_target);
}

void ButtonController::onTouchesBegan(const std::vector<Touch*>& touches)
{
    for (Touch* touch : touches) {
        // Once a touch is held, the rest of the batch is ignored; touches that miss are passed
        // over until one is taken.
        if (_touch) return;
        onTouchBegan(touch);
    }
}

void ButtonController::onTouchesMoved(const std::vector<Touch*>& touches)
{
    // The whole batch is forwarded; onTouchMoved drops every touch but the tracked one.
    for (Touch* touch : touches) onTouchMoved(touch);
}

void ButtonController::onTouchesEnded(const std::vector<Touch*>& touches)
{
    for (Touch* touch : touches) onTouchEnded(touch);
}

void ButtonController::enterRegion()
{
    // Together with the same guard in exitRegion, this pairs each shrink with one restore; a
    // repeated entry would otherwise scale the target twice.
    if (_inside) return;
    _inside = true;
    if (!isAttached()) return;
    if (_transform) {
        _target->setColor(Color3B::GRAY);
        // Relative to the current scale, so a target set to 2.0 goes to 1.8 and exitRegion divides
        // it back to 2.0. Code that sets the scale during a press changes what is restored.
        _target->setScale(_target->getScaleX() * kPressedScale, _target->getScaleY() * kPressedScale);
    }
    if (_enterCallback) _enterCallback(_target);
}

void ButtonController::exitRegion()
{
    if (!_inside) return;
    // Cleared before the attachment test, so the flag is reset even when the target is gone and
    // cannot be restored.
    _inside = false;
    if (!isAttached()) return;
    if (_transform) {
        _target->setColor(Color3B::WHITE);
        _target->setScale(_target->getScaleX() / kPressedScale, _target->getScaleY() / kPressedScale);
    }
    if (_exitCallback) _exitCallback(_target);
}

} // namespace pw
