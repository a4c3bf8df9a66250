// The base of the widgets layouts are made of: enabled and bright flags, and one
// single-touch listener at scene-graph priority that claims (and swallows) a
// touch beginning inside the widget; a scroll container above may take a drag.
#pragma once

#include <functional>

#include "engine/base/RefPtr.h"
#include "engine/core/Node.h"

namespace pw {

class Event;
class EventListenerTouchOneByOne;
class Touch;

enum class TouchEventType { BEGAN, MOVED, ENDED, CANCELED };

class Widget : public Node {
public:
    using TouchCallback = std::function<void(Ref*, TouchEventType)>;
    using ClickCallback = std::function<void(Ref*)>;

    static Widget* create();
    ~Widget() override;

    // A disabled widget ignores touches (it claims and swallows none) and shows
    // its disabled look.
    virtual void setEnabled(bool enabled);
    bool isEnabled() const { return _enabled; }
    // Not bright: the disabled look, while the widget still takes touches.
    virtual void setBright(bool bright);
    bool isBright() const { return _bright; }
    // Off: the widget has no listener at all, so touches pass through it.
    virtual void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return _touchEnabled; }
    void setSwallowTouches(bool swallow);
    bool isSwallowTouches() const { return _swallowTouches; }
    // Whether touch phases are also shown to the nearest scroll container above.
    void setPropagateTouchEvents(bool propagate) { _propagateTouchEvents = propagate; }
    bool isPropagateTouchEvents() const { return _propagateTouchEvents; }
    // A touch that began on the widget is down and inside it.
    bool isHighlighted() const { return _highlighted; }

    // BEGAN when a touch is claimed; MOVED; ENDED only when it lifts inside the
    // widget, else CANCELED (also when cancelled, or taken by a scroll container).
    void addTouchEventListener(TouchCallback callback) { _touchCallback = std::move(callback); }
    // After ENDED.
    void addClickEventListener(ClickCallback callback) { _clickCallback = std::move(callback); }

    // The world point lies in the content rectangle in the widget's own space.
    virtual bool hitTest(const Vec2& worldPoint) const;
    // hitTest, with the widget and all its ancestors visible and the point inside
    // every clipping panel above it.
    bool isTouchableAt(const Vec2& worldPoint) const;

    // A deep copy: the widget's properties and pictures and copies of its children.
    // Callbacks are not copied. Autoreleased.
    Widget* clone() const;

    // For scroll containers: a descendant shows its touch phases here.
    virtual void interceptTouchEvent(TouchEventType type, Widget* sender, Touch* touch);
    virtual bool isScrollContainer() const { return false; }
    // The scroll container takes the current touch over: this widget reports
    // CANCELED and ignores the rest of that touch.
    void cancelTouch();

    void onEnter() override;

protected:
    Widget();
    bool init() override;

    virtual bool onTouchBegan(Touch* touch, Event* event);
    virtual void onTouchMoved(Touch* touch, Event* event);
    virtual void onTouchEnded(Touch* touch, Event* event);
    virtual void onTouchCancelled(Touch* touch, Event* event);
    // The pressed look turns on or off.
    virtual void onPressStateChanged() {}

    // Cloning: a new widget of the same class, then its own fields, then children.
    virtual Widget* createCloneInstance() const;
    virtual void copyOwnProperties(const Widget& model);
    virtual void copyClonedChildren(const Widget& model);

    void fireTouchEvent(TouchEventType type);
    void setHighlighted(bool highlighted);
    // The nearest ancestor that is a scroll container, or null.
    Widget* findScrollContainer() const;

private:
    void registerListener();
    void propagate(TouchEventType type, Touch* touch);

    RefPtr<EventListenerTouchOneByOne> _touchListener;
    TouchCallback _touchCallback;
    ClickCallback _clickCallback;
    bool _enabled = true;
    bool _bright = true;
    bool _touchEnabled = false;
    bool _swallowTouches = true;
    bool _propagateTouchEvents = true;
    bool _highlighted = false;
    bool _touchActive = false;  // a touch claimed by this widget is down
    bool _touchStolen = false;  // ...and a scroll container took it
};

} // namespace pw
