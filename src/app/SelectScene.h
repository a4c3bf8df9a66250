// The chapter and level selection screen: one strip of level cards dragged,
// flicked or stepped with keys; the centred card is the selected level, cards
// past the player's check point are grey and cannot be reached.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/Vec2.h"
#include "engine/core/Scene.h"

namespace pw {

class ControllerEventData;
class MessageCenter;
class Sprite;
class Touch;

// Attached to each level card as its user object.
class LevelButtonInfo : public Ref {
public:
    static LevelButtonInfo* create(int chapter, int level, float originScale);
    int chapter = 0;
    int level = 0;
    float originScale = 1.0f;
    // Whether the card shows its own picture rather than the shared placeholder.
    bool showsCard = true;
};

class SelectionController;

class SelectScene : public Scene {
public:
    enum State { Idle = 0, Rolling = 1, Dragged = 2, KeyScrolled = 3 };
    // Where the keys' focus is: the strip of cards, the buttons under it, or
    // the small buttons in the top corner. Down and up move between them.
    enum FocusRow { StripRow = 0, BottomRow = 1, CornerRow = 2 };

    static constexpr float kButtonWidth = 550.0f;
    static constexpr float kButtonStep = 552.0f;
    // Cards nearer the centre than this grow, light up and take taps: one step,
    // so at rest only the centred card does.
    static constexpr float kEffectRadius = 552.0f;
    // A flick is judged this far ahead of where it stopped: half a step, so any
    // flick lands on the neighbour in the direction the strip travelled.
    static constexpr float kLookAhead = 276.0f;
    static constexpr float kHoldThreshold = 0.3f;
    static constexpr float kKeySpeed = 25.0f;
    static constexpr float kRefreshInterval = 1.0f;
    static constexpr float kFlickThreshold = 5.0f;
    static constexpr int kCoverZ = 318202;
    static constexpr int kHintZ = 20;

    static SelectScene* create(bool fromMain);
    // Runs on the preload thread: only the texture cache's thread-safe loading.
    static void preloadButtons();
    ~SelectScene() override;

    int getState() const { return _state; }
    Node* getStrip() const { return _strip; }
    Node* getCsbNode() const { return _csb; }
    int getButtonCount() const { return static_cast<int>(_buttons.size()); }
    Sprite* getButton(int index) const;
    int getLockIndex() const { return _lockIndex; }
    int getCurrentIndex() const { return _currentIndex; }
    int getPromotionCounter() const { return _promotionCounter; }
    Vec2 getCentre() const;

    // The first reachable card within half a step of the centre moved by `offset`; -1 if none.
    int getCurrentIndex(float offset) const;
    bool getChapterAndLevelWithIndex(int index, int& chapter, int& level) const;
    int findIndexWithChapterAndLevel(int chapter, int level) const;
    void jumpToIndex(int index);
    void jumpTo(int chapter, int level);
    void rollToIndex(int index);
    void rollTo(int chapter, int level);
    void rollToIndexWithDeltaX(float dx);
    void roll(float dx);
    void setLock(int index);
    // Past the last open card.
    bool isLocked(int index) const;
    // The cue for a move onto a locked card: its lock nods, a short sound and
    // a line saying why.
    void refuseLocked(int index);
    int getRefusals() const { return _refusals; }
    void setLockByCheckPoint(int checkPoint);
    void checkLock();
    void onLevelButtonClicked(Node* button);
    void enterCurrentLevel();
    void updateView();
    void onVisibleSizeChanged();
    // The controller manager's events; public so that tests and other sources can feed it.
    void onControl(const ControllerEventData& data);
    int getFocusRow() const { return _focusRow; }
    // The focus of the buttons under the strip and of those in the corner.
    SelectionController* getBottomFocus() const { return _bottomFocus; }
    SelectionController* getCornerFocus() const { return _cornerFocus; }

    void update(float dt) override;
    void onEnter() override;
    void onExit() override;

protected:
    SelectScene() = default;
    bool initScene();

private:
    void initCsbNode();
    void initRollButtons();
    void initRollingTouch();
    void initTextButton(const char* name, void (*handler)());
    void initRightTopButton(Node* node, void (*handler)());
    void setState(int state);
    void leaveState(int state);
    void enterState(int state);
    void updateRollingButtonsView();
    void updateChapterLevelView();
    void updateRefresh(float dt);
    void runEnterFlow();
    void showCover();
    void askToExit();
    void setFocusRow(int row);
    void orderCornerFocus();
    // The row's focus takes the key; true when it did.
    bool feedFocusRow(const ControllerEventData& data);
    float buttonX(int index) const { return kButtonStep * static_cast<float>(index); }
    int reachableLast() const;

    void onTouchesBegan(const std::vector<Touch*>& touches);
    void onTouchesMoved(const std::vector<Touch*>& touches);
    void onTouchesEnded(const std::vector<Touch*>& touches);

    int _state = Idle;
    Node* _strip = nullptr;
    std::vector<Sprite*> _buttons;
    float _refreshTime = 0.0f;
    bool _tracking = false;
    std::intptr_t _trackedTouch = 0;
    int _currentIndex = -1;
    float _keyHoldTime = 0.0f;
    float _keySpeed = -kKeySpeed;
    int _promotionCounter = 0;
    int _rightTopCount = 0;
    int _lockIndex = -1;
    Node* _csb = nullptr;
    Sprite* _chapterSprite = nullptr;
    std::array<Node*, 8> _dots{};
    int _shownIndex = -2;
    bool _controllingLeft = false;
    bool _controllingRight = false;
    MessageCenter* _subscribed = nullptr;
    int _refusals = 0;
    int _focusRow = StripRow;
    SelectionController* _bottomFocus = nullptr; // children of the layout
    SelectionController* _cornerFocus = nullptr;
};

} // namespace pw
