/*
 * Carries one touch at a time from claim to release, and deep-copies widgets with their children.
 * Once onTouchBegan has claimed a touch, each phase goes first to the nearest scroll container,
 * which may call cancelTouch, and then to the widget's own callbacks. The listener is created once
 * in init and handed to the dispatcher when touch is enabled. Cloning copies the shared state
 * itself and leaves class-specific fields and children to virtual hooks.
 */
#include "engine/ui/Widget.h"

#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouch.h"
#include "engine/events/Touch.h"
#include "engine/ui/Layout.h"
#include "engine/ui/NodeCloner.h"

namespace pw {

Widget::Widget()
{
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
}

Widget::~Widget()
{
    // The listener's lambdas hold a bare this, so it must leave the dispatcher before the widget
    // is gone.
    if (_touchListener && _touchListener->isRegistered()) getEventDispatcher()->removeEventListener(_touchListener.get());
}

Widget* Widget::create()
{
    auto* widget = new Widget();
    if (!widget->init()) {
        delete widget;
        return nullptr;
    }
    widget->autorelease();
    return widget;
}

bool Widget::init()
{
    if (!Node::init()) return false;
    _touchListener = EventListenerTouchOneByOne::create();
    _touchListener->setSwallowTouches(_swallowTouches);
    // These lambdas call virtual handlers, so a subclass changes touch behaviour by overriding
    // them, without touching the listener.
    _touchListener->onTouchBegan = [this](Touch* touch, Event* event) { return onTouchBegan(touch, event); };
    _touchListener->onTouchMoved = [this](Touch* touch, Event* event) { onTouchMoved(touch, event); };
    _touchListener->onTouchEnded = [this](Touch* touch, Event* event) { onTouchEnded(touch, event); };
    _touchListener->onTouchCancelled = [this](Touch* touch, Event* event) { onTouchCancelled(touch, event); };
    return true;
}

void Widget::registerListener()
{
    // Both setTouchEnabled and onEnter come here; the check keeps the listener from being added
    // twice.
    if (_touchListener && !_touchListener->isRegistered()) {
        getEventDispatcher()->addEventListenerWithSceneGraphPriority(_touchListener.get(), this);
    }
}

void Widget::onEnter()
{
    // A cleanup (removal from a parent) drops the node's listeners; a widget put
    // back into a scene listens again.
    if (_touchEnabled) registerListener();
    Node::onEnter();
}

void Widget::setEnabled(bool enabled)
{
    _enabled = enabled;
    // A touch already down stays active; if the widget is still disabled when it lifts,
    // onTouchEnded reports CANCELED.
    if (!enabled) setHighlighted(false);
}

void Widget::setBright(bool bright)
{
    _bright = bright;
}

void Widget::setTouchEnabled(bool enabled)
{
    if (enabled == _touchEnabled) return;
    _touchEnabled = enabled;
    if (enabled) {
        registerListener();
    } else {
        if (_touchListener->isRegistered()) getEventDispatcher()->removeEventListener(_touchListener.get());
        // With the listener gone no end phase will arrive to clear this, and a flag left set would
        // make onTouchBegan refuse touches after re-enabling.
        _touchActive = false;
        setHighlighted(false);
    }
}

void Widget::setSwallowTouches(bool swallow)
{
    _swallowTouches = swallow;
    _touchListener->setSwallowTouches(swallow);
}

void Widget::setHighlighted(bool highlighted)
{
    if (highlighted == _highlighted) return;
    _highlighted = highlighted;
    onPressStateChanged();
}

bool Widget::hitTest(const Vec2& worldPoint) const
{
    const Size& size = getContentSize();
    if (size.width <= 0.0f || size.height <= 0.0f) return false;
    Vec2 local = convertToNodeSpace(worldPoint);
    return Rect{Vec2::ZERO, size}.containsPoint(local);
}

bool Widget::isTouchableAt(const Vec2& worldPoint) const
{
    for (const Node* node = this; node; node = node->getParent()) {
        if (!node->isVisible()) return false;
    }
    // Starts at the parent, unlike the visibility loop: a panel's clipping limits what lies below
    // it, while its own bounds are left to hitTest.
    for (const Node* node = getParent(); node; node = node->getParent()) {
        const auto* panel = dynamic_cast<const Layout*>(node);
        if (panel && panel->isClippingEnabled()) {
            const Size& size = panel->getContentSize();
            if (!Rect{Vec2::ZERO, size}.containsPoint(panel->convertToNodeSpace(worldPoint))) return false;
        }
    }
    return hitTest(worldPoint);
}

Widget* Widget::findScrollContainer() const
{
    for (Node* node = getParent(); node; node = node->getParent()) {
        auto* widget = dynamic_cast<Widget*>(node);
        if (widget && widget->isScrollContainer()) return widget;
    }
    return nullptr;
}

void Widget::propagate(TouchEventType type, Touch* touch)
{
    if (!_propagateTouchEvents) return;
    if (Widget* container = findScrollContainer()) container->interceptTouchEvent(type, this, touch);
}

void Widget::fireTouchEvent(TouchEventType type)
{
    if (_touchCallback) _touchCallback(this, type);
    if (type == TouchEventType::ENDED && _clickCallback) _clickCallback(this);
}

bool Widget::onTouchBegan(Touch* touch, Event*)
{
    // A second finger is refused while the first is down, and returning false leaves that touch
    // unclaimed.
    if (_touchActive || !_enabled || !_touchEnabled || !isTouchableAt(touch->getLocation())) return false;
    RefPtr<Widget> guard(this); // a callback may remove the widget from its parent
    // Set before the container and the callbacks run, because cancelTouch ignores a widget without
    // an active touch.
    _touchActive = true;
    _touchStolen = false;
    setHighlighted(true);
    propagate(TouchEventType::BEGAN, touch);
    fireTouchEvent(TouchEventType::BEGAN);
    return true;
}

void Widget::onTouchMoved(Touch* touch, Event*)
{
    if (!_touchActive) return;
    RefPtr<Widget> guard(this);
    propagate(TouchEventType::MOVED, touch);
    // The container may have called cancelTouch during propagate, which has already reported
    // CANCELED, so nothing more is fired.
    if (_touchStolen) return;
    // Sliding off drops the pressed look and sliding back restores it, while the touch stays
    // claimed. Only hitTest counts here; visibility and clipping are checked again at the release.
    setHighlighted(_enabled && hitTest(touch->getLocation()));
    fireTouchEvent(TouchEventType::MOVED);
}

void Widget::onTouchEnded(Touch* touch, Event*)
{
    if (!_touchActive) return;
    RefPtr<Widget> guard(this);
    // Cleared for a stolen touch too, so the widget can claim the next one. From here on
    // cancelTouch does nothing, which keeps the closing event single.
    _touchActive = false;
    propagate(TouchEventType::ENDED, touch);
    if (_touchStolen) return;
    bool inside = _enabled && isTouchableAt(touch->getLocation());
    setHighlighted(false);
    fireTouchEvent(inside ? TouchEventType::ENDED : TouchEventType::CANCELED);
}

void Widget::onTouchCancelled(Touch* touch, Event*)
{
    if (!_touchActive) return;
    RefPtr<Widget> guard(this);
    _touchActive = false;
    propagate(TouchEventType::CANCELED, touch);
    if (_touchStolen) return;
    setHighlighted(false);
    fireTouchEvent(TouchEventType::CANCELED);
}

void Widget::cancelTouch()
{
    if (!_touchActive || _touchStolen) return;
    RefPtr<Widget> guard(this);
    // The active flag stays set, so later moves still reach the container through propagate while
    // this widget stays silent. Further calls during the same touch return early, so CANCELED is
    // reported once.
    _touchStolen = true;
    setHighlighted(false);
    fireTouchEvent(TouchEventType::CANCELED);
}

void Widget::interceptTouchEvent(TouchEventType, Widget*, Touch*) {}

// ---- cloning -----------------------------------------------------------------------

Widget* Widget::createCloneInstance() const
{
    // A subclass that does not override this is cloned as a plain Widget, and its
    // copyOwnProperties is then not reached.
    return Widget::create();
}

void Widget::copyOwnProperties(const Widget&) {}

void Widget::copyClonedChildren(const Widget& model)
{
    for (Node* child : model.getChildren()) {
        if (Node* copy = cloneNode(child)) addChild(copy, child->getLocalZOrder());
    }
}

Widget* Widget::clone() const
{
    Widget* copy = createCloneInstance();
    if (!copy) return nullptr;
    copyNodeProperties(*this, *copy);
    copy->setEnabled(_enabled);
    copy->setBright(_bright);
    copy->setSwallowTouches(_swallowTouches);
    copy->setPropagateTouchEvents(_propagateTouchEvents);
    copy->setTouchEnabled(_touchEnabled);
    // Called on the copy with this widget as the model, so the override that runs belongs to the
    // class createCloneInstance chose.
    copy->copyOwnProperties(*this);
    copy->copyClonedChildren(*this);
    return copy;
}

} // namespace pw
