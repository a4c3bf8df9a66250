// A touch button for any node: added to its target as the child named
// "ButtonController", it tracks one touch, gives the pressed/grey feedback and
// tells a click (short, close to where it began) from a cancelled press.
#pragma once

#include <functional>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/base/Size.h"
#include "engine/base/Vec2.h"
#include "engine/core/Node.h"

namespace pw {

class EventListener;
class Touch;

class ButtonController : public Node {
public:
    using Callback = std::function<void(Node* target)>;
    using Clock = std::function<float()>;

    static constexpr const char* kName = "ButtonController";
    static constexpr float kPressedScale = 0.9f;
    // Hidden or nearly transparent targets do not react when viewAffected is on.
    static constexpr int kMinReactiveOpacity = 100;

    // Single: one touch at a time through a one-by-one listener; otherwise an
    // all-at-once listener that takes the first touch of a batch that hits.
    // Null without a target.
    static ButtonController* create(Node* target, bool single);
    static ButtonController* getButtonControllerAtNode(Node* node);
    static void setButtonControllerEnableRecursively(Node* node, bool enable);
    // The content box of `target` scaled by `sizeFactor` about its anchor point,
    // tested in the target's space, with no regard to visibility.
    static bool hitsTarget(const Node* target, const Vec2& worldPoint, const Size& sizeFactor);

    ~ButtonController() override;

    virtual Node* getTarget() const { return _target; }
    virtual float getClickedInterval() const { return _clickedInterval; }
    virtual float getClickedRadius() const { return _clickedRadius; }
    virtual bool getEnable() const { return _enable; }
    virtual void setEnable(bool enable) { _enable = enable; }
    virtual bool getTransform() const { return _transform; }
    virtual void setTransform(bool transform) { _transform = transform; }
    virtual bool getViewAffected() const { return _viewAffected; }
    virtual void setViewAffected(bool affected) { _viewAffected = affected; }
    virtual const Size& getSizeFactor() const { return _sizeFactor; }
    virtual void setSizeFactor(const Size& factor) { _sizeFactor = factor; }
    virtual const Callback& getPressedCallback() const { return _pressed; }
    virtual void setPressedCallback(Callback callback) { _pressed = std::move(callback); }
    virtual const Callback& getReleasedCallback() const { return _released; }
    virtual void setReleasedCallback(Callback callback) { _released = std::move(callback); }
    virtual const Callback& getCancelledCallback() const { return _cancelled; }
    virtual void setCancelledCallback(Callback callback) { _cancelled = std::move(callback); }
    virtual const Callback& getEnterCallback() const { return _enterCallback; }
    virtual void setEnterCallback(Callback callback) { _enterCallback = std::move(callback); }
    virtual const Callback& getExitCallback() const { return _exitCallback; }
    virtual void setExitCallback(Callback callback) { _exitCallback = std::move(callback); }

    void setClickedInterval(float seconds) { _clickedInterval = seconds; }
    void setClickedRadius(float points) { _clickedRadius = points; }
    // The time source for the click interval; by default the application's time.
    void setClock(Clock clock) { _clock = std::move(clock); }

    bool testTouch(const Vec2& point) const;
    bool isTracking() const { return _touch.get() != nullptr; }
    bool isInside() const { return _inside; }

    // The listener's handlers; public so that screens can forward touches.
    bool onTouchBegan(Touch* touch);
    void onTouchMoved(Touch* touch);
    void onTouchEnded(Touch* touch);
    void onTouchesBegan(const std::vector<Touch*>& touches);
    void onTouchesMoved(const std::vector<Touch*>& touches);
    void onTouchesEnded(const std::vector<Touch*>& touches);

protected:
    ButtonController(Node* target, bool single);
    bool init();

private:
    // False once the target is gone (a callback may destroy it): the controller
    // then only forgets its touch.
    bool isAttached() const { return _target && getParent() == _target; }
    void enterRegion();
    void exitRegion();
    float now() const;

    // The target is the parent: it owns this node, so it is not retained.
    Node* _target = nullptr;
    bool _single = true;
    float _clickedInterval = 1.0f;
    float _clickedRadius = 20.0f;
    bool _enable = true;
    bool _transform = true;
    bool _viewAffected = true;
    Size _sizeFactor{1.0f, 1.0f};
    Callback _pressed;
    Callback _released;
    Callback _cancelled;
    Callback _enterCallback;
    Callback _exitCallback;
    Clock _clock;

    RefPtr<Touch> _touch;
    bool _inside = false;
    float _beganAt = 0.0f;
    RefPtr<EventListener> _listener;
};

} // namespace pw
