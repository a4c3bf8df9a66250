// The base of every dialog, overlay and full-screen panel: while it is in a
// running scene it sits on the modal stack, dims what lies under it and turns
// touches, the back key and the pad keys into five reactions with handlers.
#pragma once

#include <functional>

#include "engine/core/Node.h"

namespace pw {

class ControllerEventData;
class LayerColor;
class Touch;

class ModalNode : public Node {
public:
    // Plain ints in their own scope: any other code is a reaction to nothing, and
    // the names stay out of the way of the engine's Touch in subclasses.
    struct ReactCode {
        static constexpr int Enter = 1;
        static constexpr int Cancel = 2;
        static constexpr int Close = 3;
        static constexpr int Touch = 4;
        static constexpr int Control = 5;
    };

    // True: the node is to remove itself after the handler.
    using Handler = std::function<bool()>;
    using TouchHandler = std::function<bool(Touch*)>;
    using ControlHandler = std::function<bool(ControllerEventData*)>;

    static constexpr const char* kBackgroundName = "swallow background";
    static constexpr int kBackgroundOpacity = 100;

    static ModalNode* create();
    // The default close handler: always closes.
    static bool remove() { return true; }

    virtual Handler getOnEnterButton() const { return _onEnterButton; }
    virtual void setOnEnterButton(Handler handler) { _onEnterButton = std::move(handler); }
    virtual Handler getOnCancelButton() const { return _onCancelButton; }
    virtual void setOnCancelButton(Handler handler) { _onCancelButton = std::move(handler); }
    virtual Handler getOnCloseButton() const { return _onCloseButton; }
    virtual void setOnCloseButton(Handler handler) { _onCloseButton = std::move(handler); }
    virtual Handler getOnTouchEvent() const { return _onTouchEvent; }
    virtual void setOnTouchEvent(Handler handler) { _onTouchEvent = std::move(handler); }
    virtual Handler getOnControlEvent() const { return _onControlEvent; }
    virtual void setOnControlEvent(Handler handler) { _onControlEvent = std::move(handler); }
    virtual bool isModal() const { return _modal; }
    virtual void setModal(bool modal) { _modal = modal; }
    // Only a modal node in a running, unpaused scene takes input away from others.
    virtual bool isSwallow() const { return _modal && _running; }
    virtual LayerColor* getSwallowDrakBackGround();
    virtual void onReact(int code);
    // Deferred: the node leaves its parent at the next action step.
    virtual void removeSelf();
    // Pad A (and Enter) reacts as Enter, pad B as Close; never removes the node itself.
    virtual bool onControl(ControllerEventData* data);
    virtual void enterModal();
    virtual void exitModal();

    // The same handler for all five; an empty one makes the node ignore everything.
    void setAllCallbacks(const Handler& handler);
    // The same, but the pad reaches it only with a key going down, so that the
    // release of the key that opened the node does not also answer it.
    void setAllCallbacksOnKeyDown(const Handler& handler);
    void setOnTouchEventWithTouch(TouchHandler handler);
    void setOnControlEventWithControlData(ControlHandler handler);
    Touch* getCurrentTouch() const { return _currentTouch; }

    void onEnter() override;
    void onExit() override;
    void pause() override;
    void resume() override;

protected:
    ModalNode();
    bool init() override;

private:
    Handler _onEnterButton;
    Handler _onCancelButton;
    Handler _onCloseButton;
    Handler _onTouchEvent;
    Handler _onControlEvent;
    bool _modal = true;
    bool _running = false;
    Touch* _currentTouch = nullptr;
};

} // namespace pw
