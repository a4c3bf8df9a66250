// The on-screen pad of a level: direction buttons polled every frame, skill and
// pause buttons that press keys, tutorial lighting, the flip button's disabled
// look and the camera drag on free screen space. It shows while touch is in use
// and hides again when keys come from elsewhere.
#pragma once

#include <array>
#include <functional>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/core/Layer.h"
#include "input/ControllerEventData.h"

namespace pw {

class ButtonController;
class ControllerManager;
class EventListener;
class Touch;

class MobileLayer : public Layer {
public:
    static constexpr const char* kLayoutFile = "ui/MobileNode.csb";
    static constexpr const char* kDisabledPicture = "ui/mobile/51.png";
    static constexpr const char* kGlowPicture = "ui/mobile/glow.png";
    static constexpr const char* kGlowName = "ButtonGlow";
    // Ahead of every button, so that the touch that brings the pad back also
    // presses what it lands on.
    static constexpr int kShowOnTouchPriority = -2000;

    // Null `manager`: the application controller's. Null when the layout cannot
    // be read or there is no manager.
    static MobileLayer* create(ControllerManager* manager = nullptr);
    ~MobileLayer() override;

    // A press only while the pad is visible and opaque enough; a release always.
    void emitControlEvent(int type, int key);

    Node* getUINode() const { return _uiNode; }
    Node* getPanelSkill() const;
    Node* getButtonA() const;
    Node* getButtonB() const;
    Node* getButtonX() const;
    Node* getButtonY() const;
    Vec2 getButtonAWorldPosition() const;
    Vec2 getButtonBWorldPosition() const;
    Vec2 getButtonXWorldPosition() const;
    Vec2 getButtonYWorldPosition() const;
    ButtonController* getButtonController(int key) const;

    void lightButton(Node* node);
    void unlightButton(Node* node);
    // Shown at full opacity, or hidden (invisible and transparent, so that it
    // takes no touch).
    static void setButtonShown(Node* node, bool shown);
    void setAllButtonsEnable(bool enable);
    void setFlipButtonEnable(bool enable);
    bool getFlipButtonEnable() const { return _flipEnabled; }
    bool canDrag(const Vec2& point) const;
    // A single-touch button pressing and releasing `key`; a node that already has
    // a controller is left as it is.
    void addButtonController(Node* node, int key);

    // TipsStateChanged: tips type 1..6 names the button, state 0 shown, 1 hidden,
    // 2 removed. The level forwards the message here.
    void onTipsStateChanged(int tipsType, int state);

    // Hooks of the level and the menus, empty until they are given: the camera
    // drag (its presence also means the camera may be dragged) and the skip offer.
    void setCameraDragHandler(std::function<void(const Vec2& delta)> handler) { _dragHandler = std::move(handler); }
    void setSkipHandler(std::function<void()> handler) { _skipHandler = std::move(handler); }

    // On by default: hidden until the first touch, hidden again when a key is
    // pressed by anything but the pad.
    void setAutoHide(bool autoHide);
    bool getAutoHide() const { return _autoHide; }

    void update(float dt) override;
    void onEnter() override;
    void onExit() override;

protected:
    explicit MobileLayer(ControllerManager* manager);
    bool init();

private:
    void layoutPanels();
    void setUpSkillButtons();
    void setUpMenu();
    bool pollButton(int key, const std::vector<RefPtr<Touch>>& touches) const;
    bool isShowing(int minOpacity) const;
    Vec2 worldPositionOf(const Node* node) const;

    Node* _uiNode = nullptr;
    std::array<ButtonController*, ControllerKey::Count> _buttons{};
    RefPtr<ControllerManager> _manager;
    bool _leftPressed = false;
    bool _rightPressed = false;
    bool _flipEnabled = true;
    bool _autoHide = true;
    bool _emitting = false;
    std::function<void(const Vec2&)> _dragHandler;
    std::function<void()> _skipHandler;
    RefPtr<EventListener> _dragListener;
    RefPtr<EventListener> _showListener;
};

} // namespace pw
