// The selection screen: the strip of level cards, its lock at the check point,
// dragging, flicking and key scrolling, the chapter title that follows the
// centred card, and the checks made each time the screen is entered.
#include "app/SelectScene.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "app/AppController.h"
#include "audio/AudioManager.h"
#include "data/ChapterLevelManager.h"
#include "data/LocalizationManager.h"
#include "engine/actions/ColorActions.h"
#include "engine/actions/EaseActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/TransformActions.h"
#include "engine/assets/TextureCache.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/Layer.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerKeyboard.h"
#include "engine/events/EventListenerTouch.h"
#include "engine/events/Touch.h"
#include "engine/render/Sprite.h"
#include "engine/render/TextureDecoder.h"
#include "engine/ui/Label.h"
#include "framework/GameMessage.h"
#include "framework/MessageId.h"
#include "input/ButtonController.h"
#include "input/ControllerEventData.h"
#include "input/ControllerManager.h"
#include "persistence/UserDataManager.h"
#include "platform/SdkManager.h"
#include "ui/PiecesProgress.h"
#include "ui/SelectionController.h"
#include "ui/UIManager.h"

namespace pw {

namespace {

// Stands in for a card picture that cannot be loaded and for the cards too far from the centre to
// need theirs.
constexpr const char* kPlaceholder = "art/0.png";
constexpr const char* kLockPicture = "ui/select_scene/lock.png";
constexpr const char* kLockName = "lock";
constexpr const char* kLockedHintName = "locked hint";
// The refusal sound every refused key plays.
constexpr const char* kRefuseSound = "refused";
const Color3B kLocked{110, 110, 118};
const Color3B kUnlocked{255, 255, 255};

// Chapter 2, level 3 gives "ui/select_scene/2_3.png". Preloading, building the strip and swapping
// pictures all take the path from here, so they ask for the same file.
std::string cardPicture(int chapter, int level)
{
    char name[64];
    std::snprintf(name, sizeof name, "ui/select_scene/%d_%d.png", chapter, level);
    return name;
}

// Null for a null node and for one whose user object is of another type; callers test the result
// instead of the node.
LevelButtonInfo* infoOf(const Node* button)
{
    return button ? dynamic_cast<LevelButtonInfo*>(button->getUserObject()) : nullptr;
}

// The level dots under the chapter title: the current level stands out, the
// others fade with their distance from it.
void highlightDot(Node* dot, bool current, int distance)
{
    if (!dot) return;
    dot->setScale(current ? 1.4f : 1.0f);
    // Each step away costs 35: a distance of 2 gives 185, while a distance of 6 would give 45 and
    // is held at 70 so that the dot stays visible.
    const int fade = 255 - 35 * std::abs(distance);
    dot->setOpacity(static_cast<std::uint8_t>(current ? 255 : std::max(70, fade)));
}


// Null when there is no controller manager or it is of another type; the screen then runs without
// controller events.
ControllerManager* controllerManager()
{
    return dynamic_cast<ControllerManager*>(AppController::getInstance()->getControllerManager());
}

} // namespace

// Handed out autoreleased, so the caller is not left owning a reference.
LevelButtonInfo* LevelButtonInfo::create(int chapter, int level, float originScale)
{
    auto* info = new LevelButtonInfo();
    info->chapter = chapter;
    info->level = level;
    info->originScale = originScale;
    info->autorelease();
    return info;
}

SelectScene* SelectScene::create(bool)
{
    auto* scene = new SelectScene();
    // A scene that fails to build is deleted here, before autorelease(), so that it is not also
    // released by the pool.
    if (!scene->initScene()) {
        delete scene;
        return nullptr;
    }
    scene->autorelease();
    return scene;
}

SelectScene::~SelectScene()
{
    // onExit() normally unsubscribes and clears the pointer. This covers a scene destroyed without
    // it, whose callback would otherwise keep a dangling `this`.
    if (_subscribed) _subscribed->unsubscribeAllMessages(this);
}

// Starts decoding the pictures that initRollButtons() asks for, so it saves time only when called
// ahead of the scene's creation.
void SelectScene::preloadButtons()
{
    ChapterLevelManager& levels = ChapterLevelManager::getInstance();
    for (int c = 1; c <= levels.getMaxChapter(); ++c) {
        for (int l = 1; l <= levels.getMaxLevel(); ++l) {
            // A missing card only means that level shows the placeholder.
            decodeTextureInBackground(cardPicture(c, l));
        }
    }
}

// The order matters: setLockByCheckPoint() near the end looks its card up in the strip, so the
// cards have to be built before it.
bool SelectScene::initScene()
{
    if (!Scene::init()) return false;
    initCsbNode();
    initRollButtons();
    initRollingTouch();
    // The coins stay in sight here, for the shop; outside a level the display has no pieces.
    Node* coins = PiecesProgress::create();
    // An empty node takes the place of a missing display, so the "coin_piece" child exists either
    // way for the layout code that finds it by name.
    if (coins) coins->setOpacity(255);
    else coins = Node::create();
    addChild(coins, 1, "coin_piece");
    scheduleUpdate();

    EventListenerKeyboard* keys = EventListenerKeyboard::create();
    // Dialogs react to the back key's release: opening on the press would let
    // that same release close the new dialog at once.
    keys->onKeyPressed = [](KeyCode key, Event* event) {
        if (key == KeyCode::KEY_BACK && event) event->stopPropagation();
    };
    keys->onKeyReleased = [this](KeyCode key, Event* event) {
        if (key != KeyCode::KEY_BACK) return;
        askToExit();
        if (event) event->stopPropagation();
    };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, this);

    // A first lock only; runEnterFlow() sets the one that counts from the player's progress each
    // time the screen is entered.
    setLockByCheckPoint(1);
    ChapterLevelManager::getInstance().setCurrentChapterLevelByLatest();
    return true;
}

void SelectScene::initRollButtons()
{
    _strip = Node::create();
    // Only the cards near the screen are visited and drawn; each card's light
    // and shadow reach a quarter of a card beyond it.
    _strip->enableChildCulling(512.0f, 0.5f * kButtonWidth);
    addChild(_strip, 0, "strip");
    const Vec2 centre = getCentre();
    // Cards are placed in the strip's own space. Moving the strip to centre.x - buttonX(i) brings
    // card i to the middle of the screen, and the rolling code relies on this relation throughout.
    _strip->setPosition(Vec2{centre.x, 0.0f});
    ChapterLevelManager& levels = ChapterLevelManager::getInstance();
    // Cards are added chapter by chapter and level by level, so a card's index in _buttons is its
    // place in the playing order; the lock and the current index are both counted this way.
    for (int c = 1; c <= levels.getMaxChapter(); ++c) {
        for (int l = 1; l <= levels.getMaxLevel(); ++l) {
            Sprite* card = Sprite::create(cardPicture(c, l));
            // Every level gets a card, even with neither its picture nor the placeholder at hand:
            // the last resort is an empty sprite in 16:9 (0.5625 is 9/16). Skipping one would
            // shift the indexes of the cards after it.
            if (!card) card = Sprite::create(kPlaceholder);
            if (!card) {
                card = Sprite::create();
                card->setContentSize(Size{kButtonWidth, kButtonWidth * 0.5625f});
            }
            const Size size = card->getContentSize();
            // Brings pictures of any width to the same width on screen: one half as wide as
            // kButtonWidth gets scale 2. An empty picture keeps scale 1 instead of dividing by
            // zero.
            const float scale = size.width > 0.0f ? kButtonWidth / size.width : 1.0f;
            card->setScale(scale);
            // Cards start locked because setLock() recolours just those between the old and the
            // new lock position.
            card->setColor(kLocked);
            card->setPosition(Vec2{buttonX(static_cast<int>(_buttons.size())), centre.y});
            // Light, shadow and lock are children placed in the card's unscaled size, so they
            // follow it when the strip enlarges it.
            const Vec2 middle{size.width * 0.5f, size.height * 0.5f};
            if (Sprite* light = Sprite::create("ui/select_scene/light.png")) {
                light->setPosition(middle);
                // Stretched to one and a half times the card's width and twice its height: a 200
                // wide light on a 400 wide card gets a horizontal scale of 3.
                light->setScale(size.width * 1.5f / light->getContentSize().width,
                                size.height * 2.0f / light->getContentSize().height);
                light->setOpacity(0);
                card->addChild(light, -1, "light");
            }
            if (Sprite* shadow = Sprite::create("ui/select_scene/shadow.png")) {
                shadow->setPosition(Vec2{middle.x, middle.y - size.height * 0.06f});
                shadow->setScale(size.width * 1.2f / shadow->getContentSize().width,
                                 size.height * 1.4f / shadow->getContentSize().height);
                card->addChild(shadow, -2, "shadow");
            }
            if (Sprite* lock = Sprite::create(kLockPicture)) {
                // Shown on the card's grey while the level is not open yet (setLock).
                lock->setPosition(middle);
                // The lock takes 40% of the card's height: on a card 300 high, a lock picture 60
                // high gets scale 2. The max() keeps an empty picture from dividing by zero.
                lock->setScale(size.height * 0.4f / std::max(1.0f, lock->getContentSize().height));
                lock->setColor(Color3B{255, 255, 255});
                card->addChild(lock, 1, kLockName);
            }
            if (ButtonController* button = ButtonController::create(card, true)) {
                // The strip sets the card's scale every frame; the press must not fight it.
                button->setTransform(false);
                button->setReleasedCallback([this](Node* target) { onLevelButtonClicked(target); });
            }
            // The scale is kept as the base for the zoom at the centre; multiplying the card's
            // current scale instead would make it grow from frame to frame.
            card->setUserObject(LevelButtonInfo::create(c, l, scale));
            _strip->addChild(card);
            _buttons.push_back(card);
        }
    }
}

void SelectScene::initRollingTouch()
{
    EventListenerTouchAllAtOnce* touches = EventListenerTouchAllAtOnce::create();
    touches->onTouchesBegan = [this](const std::vector<Touch*>& t, Event*) { onTouchesBegan(t); };
    touches->onTouchesMoved = [this](const std::vector<Touch*>& t, Event*) { onTouchesMoved(t); };
    touches->onTouchesEnded = [this](const std::vector<Touch*>& t, Event*) { onTouchesEnded(t); };
    // A cancelled touch ends like a lifted one, so the strip still settles on a card and the touch
    // is no longer tracked.
    touches->onTouchesCancelled = [this](const std::vector<Touch*>& t, Event*) { onTouchesEnded(t); };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(touches, this);
}

// Null for an index outside the strip, including the -1 that the index searches return, so their
// results can be passed in unchecked.
Sprite* SelectScene::getButton(int index) const
{
    if (index < 0 || index >= getButtonCount()) return nullptr;
    return _buttons[static_cast<std::size_t>(index)];
}

Vec2 SelectScene::getCentre() const
{
    const Size visible = Director::getInstance()->getVisibleSize();
    // Slightly above the middle: on a screen 1080 high the cards are centred at 621.
    return Vec2{visible.width * 0.5f, visible.height * 0.575f};
}

// The last card the strip may rest on. A lock still below 0 gives 0, a lock past the end gives the
// last card, and an empty strip gives 0; the inner max() keeps clamp()'s upper bound from falling
// below its lower one.
int SelectScene::reachableLast() const
{
    return std::clamp(_lockIndex, 0, std::max(0, getButtonCount() - 1));
}

// ---- positions and moves -------------------------------------------------------------------

int SelectScene::getCurrentIndex(float offset) const
{
    // The point of the strip under the screen's centre, shifted by `offset` to look ahead or back.
    // With the centre at 960 and the strip at -240 it is 1200.
    const float x = getCentre().x - _strip->getPositionX() + offset;
    for (int i = 0; i <= _lockIndex && i < getButtonCount(); ++i) {
        // Each card owns half a step on both sides. Exactly between two cards both match and the
        // lower index wins. Locked cards are not searched, so a point beyond the open ones gives
        // -1.
        if (std::fabs(buttonX(i) - x) <= kButtonStep * 0.5f) return i;
    }
    return -1;
}

bool SelectScene::getChapterAndLevelWithIndex(int index, int& chapter, int& level) const
{
    const LevelButtonInfo* info = infoOf(getButton(index));
    // On false, `chapter` and `level` are left as the caller had them.
    if (!info) return false;
    chapter = info->chapter;
    level = info->level;
    return true;
}

// Returns -1 for a level without a card. Callers differ in what that means: jumpToIndex() takes it
// as the first card, setLock() ignores it.
int SelectScene::findIndexWithChapterAndLevel(int chapter, int level) const
{
    for (int i = 0; i < getButtonCount(); ++i) {
        const LevelButtonInfo* info = infoOf(_buttons[static_cast<std::size_t>(i)]);
        if (info && info->chapter == chapter && info->level == level) return i;
    }
    return -1;
}

// Moves at once, without animation. An index outside the strip falls back to the first card and a
// locked one to the last open card.
void SelectScene::jumpToIndex(int index)
{
    if (index < 0 || index >= getButtonCount()) index = 0;
    index = std::min(index, reachableLast());
    // A roll still under way would otherwise go on writing the strip's position after the jump.
    _strip->stopAllActions();
    _strip->setPositionX(getCentre().x - buttonX(index));
    // setState() does nothing when the state is already Idle, so the view has to be updated
    // directly in that case; otherwise entering Idle does it.
    if (_state == Idle) updateView();
    else setState(Idle);
}

void SelectScene::jumpTo(int chapter, int level)
{
    jumpToIndex(findIndexWithChapterAndLevel(chapter, level));
}

void SelectScene::rollToIndex(int index)
{
    // Asked for a card that is not open yet: the strip stays on the last open
    // one and says no.
    if (isLocked(index)) refuseLocked(reachableLast() + 1);
    index = std::clamp(index, 0, std::max(0, getButtonCount() - 1));
    index = std::min(index, reachableLast());
    // Has to come before runAction(): entering Rolling stops the strip's actions and would cancel
    // the move just started.
    setState(Rolling);
    const Vec2 target{getCentre().x - buttonX(index), _strip->getPositionY()};
    _strip->runAction(Sequence::create(EaseSineOut::create(MoveTo::create(0.2f, target)),
                                       CallFunc::create([this] { setState(Idle); })));
}

void SelectScene::rollTo(int chapter, int level)
{
    rollToIndex(findIndexWithChapterAndLevel(chapter, level));
}

// The strip moves the opposite way to the centre's point on it: a strip that
// travelled left (dx < 0) looks ahead to the right, at the next card.
void SelectScene::rollToIndexWithDeltaX(float dx)
{
    rollToIndex(getCurrentIndex(dx < 0.0f ? kLookAhead : -kLookAhead));
}

void SelectScene::roll(float dx)
{
    const float centreX = getCentre().x;
    // Keeps the strip between the first card and the last open one. With the centre at 960 and the
    // last open card at 1200 on the strip, its position stays between -240 and 960.
    const float x = std::clamp(_strip->getPositionX() + dx, centreX - buttonX(reachableLast()), centreX);
    _strip->setPositionX(x);
}

// ---- lock ----------------------------------------------------------------------------------

void SelectScene::setLock(int index)
{
    // An index outside the strip, such as -1 from a failed search, leaves the lock as it was.
    if (index < 0 || index >= getButtonCount() || index == _lockIndex) return;
    // Recolours just the cards whose state changes: going from 2 to 5 brightens 3, 4 and 5, and
    // going back from 5 to 2 greys the same three. The max() covers a lock that started below 0.
    if (index > _lockIndex) {
        for (int i = std::max(0, _lockIndex + 1); i <= index; ++i) _buttons[static_cast<std::size_t>(i)]->setColor(kUnlocked);
    } else {
        for (int i = index + 1; i <= _lockIndex; ++i) _buttons[static_cast<std::size_t>(i)]->setColor(kLocked);
    }
    _lockIndex = index;
    // The lock shows on every card past the last open one; the tint alone is
    // hard to read on the dark cards.
    for (int i = 0; i < getButtonCount(); ++i) {
        if (Node* lock = _buttons[static_cast<std::size_t>(i)]->getChildByName(kLockName)) lock->setVisible(i > _lockIndex);
    }
}

// False past the end of the strip too, so pushing against the very last card is not answered as a
// refusal.
bool SelectScene::isLocked(int index) const
{
    return index > _lockIndex && index < getButtonCount();
}

void SelectScene::refuseLocked(int index)
{
    Sprite* card = getButton(index);
    // Callers may pass the index after the last open card without checking that such a card
    // exists; with the whole strip open nothing happens and no refusal is counted.
    if (!card || !isLocked(index)) return;
    ++_refusals;
    AudioManager::getInstance().playSE(kRefuseSound, false);
    // The lock it bumped into nods once; a line says why. Nothing blinks.
    if (Node* lock = card->getChildByName(kLockName)) {
        const float scale = lock->getScaleX();
        lock->stopAllActions();
        lock->setScale(scale);
        lock->runAction(Sequence::create(EaseSineOut::create(ScaleTo::create(0.1f, scale * 1.25f)),
                                         EaseSineIn::create(ScaleTo::create(0.15f, scale))));
    }
    // The line is created on the first refusal and found by name afterwards, so repeated refusals
    // do not pile up labels.
    auto* hint = getChildByName<Label>(kLockedHintName);
    if (!hint) {
        hint = Label::createWithSystemFont(LocalizationManager::getInstance().getString("select_locked"),
                                           LocalizationManager::getInstance().getLocalizedFontName(), 30.0f);
        if (!hint) return;
        hint->setPosition(Vec2{getCentre().x, getCentre().y - 260.0f});
        addChild(hint, kHintZ, kLockedHintName);
    }
    // A refusal during an earlier one restarts the line from transparent, so the two fades do not
    // fight over its opacity. A full showing takes 1.75 seconds.
    hint->stopAllActions();
    hint->setOpacity(0);
    hint->runAction(Sequence::create(FadeIn::create(0.15f), DelayTime::create(1.2f), FadeOut::create(0.4f)));
}

void SelectScene::setLockByCheckPoint(int checkPoint)
{
    ChapterLevelManager& levels = ChapterLevelManager::getInstance();
    // Below the highest index, the check point is turned into a chapter and level and the strip
    // opens up to that card. From the highest index on, all cards are open.
    if (checkPoint < levels.getMaxChapterLevelIndex()) {
        int chapter = 0;
        int level = 0;
        levels.convertIndexToChapterLevel(checkPoint, chapter, level);
        setLock(findIndexWithChapterAndLevel(chapter, level));
    } else {
        setLock(getButtonCount() - 1);
    }
}

void SelectScene::checkLock()
{
    // With the lock at 4 and the strip at 6, the strip goes back to 4; a strip already on an open
    // card is left where it is.
    if (_lockIndex < _currentIndex) {
        _currentIndex = _lockIndex;
        jumpToIndex(_currentIndex);
    }
}

// ---- entering a level ----------------------------------------------------------------------

void SelectScene::onLevelButtonClicked(Node* button)
{
    const LevelButtonInfo* info = infoOf(button);
    if (!info) return;
    const int index = findIndexWithChapterAndLevel(info->chapter, info->level);
    // A locked card does nothing when clicked. The check sits here because touches and the enter
    // key both come through this method.
    if (index < 0 || index > _lockIndex) return;
    ChapterLevelManager& levels = ChapterLevelManager::getInstance();
    // canEnter() takes no level, so the choice has to be stored before it is asked.
    levels.setCurrentChapterLevel(info->chapter, info->level);
    if (!levels.canEnter()) {
        logWarning("select: the maps of level " + std::to_string(info->chapter) + "-" + std::to_string(info->level) +
                   " are missing");
        return;
    }
    // A level left unfinished (or any section past the first) offers to go on
    // from where it was.
    UIManager::getInstance().checkEnergy([] {
        UIManager& ui = UIManager::getInstance();
        if (ui.canShowRecover()) ui.showRecover();
        else AppController::getInstance()->enterGame(GameMode::Normal, true);
    });
}

void SelectScene::enterCurrentLevel()
{
    // Goes through the same path as a tap, with its lock and map checks. With no card at the
    // centre the index is -1 and nothing happens.
    if (Sprite* button = getButton(_currentIndex)) onLevelButtonClicked(button);
}

// ---- states --------------------------------------------------------------------------------

// A state's leave action may itself change the state (a short key press rolls
// one card): the later change wins and the first one's enter action is skipped.
void SelectScene::setState(int state)
{
    if (state == _state) return;
    const int old = _state;
    // The new state is stored before the old one is left, so that a change made inside
    // leaveState() starts from it. On a short key press KeyScrolled goes to Idle, leaving it rolls
    // the strip and sets Rolling, and the test below then skips entering Idle, which would have
    // ended the roll's state at once.
    _state = state;
    leaveState(old);
    if (_state == state) enterState(state);
}

void SelectScene::leaveState(int state)
{
    switch (state) {
    case Rolling: _strip->stopAllActions(); break;
    case Dragged: _tracking = false; break;
    case KeyScrolled:
        // A tap moves exactly one card, whatever distance the strip covered; a negative speed
        // means the strip moves left, towards later cards. A longer hold settles on a card ahead
        // in the direction of travel.
        if (_keyHoldTime <= kHoldThreshold) {
            rollToIndex(_currentIndex + (_keySpeed < 0.0f ? 1 : -1));
        } else {
            // Held against the last open card: the next one is locked.
            if (_keySpeed < 0.0f && _currentIndex == reachableLast()) refuseLocked(_currentIndex + 1);
            rollToIndexWithDeltaX(_keySpeed);
        }
        break;
    default: break;
    }
}

void SelectScene::enterState(int state)
{
    switch (state) {
    case Rolling: _strip->stopAllActions(); break;
    case KeyScrolled:
        _keyHoldTime = 0.0f;
        // Set on entry because update() computes the speed only after the hold threshold; a tap
        // released earlier still needs its direction when the state is left.
        _keySpeed = _controllingLeft ? -kKeySpeed : kKeySpeed;
        break;
    case Idle:
        // Clearing both directions means that a key still held when the strip comes to rest does
        // not start it again until another press event arrives.
        _controllingLeft = false;
        _controllingRight = false;
        _tracking = false;
        updateView();
        break;
    default: break;
    }
}

// ---- input ---------------------------------------------------------------------------------

void SelectScene::onTouchesBegan(const std::vector<Touch*>& touches)
{
    // One finger drives the strip; others that land while it is tracked are ignored.
    if (_tracking || touches.empty() || !touches.front()) return;
    setState(Dragged);
    // Set after setState(), whose leave and enter actions can clear it: coming from KeyScrolled,
    // for example, a roll starts and Dragged is left again at once.
    _tracking = true;
    _trackedTouch = touches.front()->getId();
}

void SelectScene::onTouchesMoved(const std::vector<Touch*>& touches)
{
    if (!_tracking) return;
    for (Touch* touch : touches) {
        // The strip travels twice as far as the finger: a move of 10 shifts it by 20.
        if (touch && touch->getId() == _trackedTouch) roll(2.0f * touch->getDelta().x);
    }
}

void SelectScene::onTouchesEnded(const std::vector<Touch*>& touches)
{
    if (!_tracking) return;
    for (Touch* touch : touches) {
        if (!touch || touch->getId() != _trackedTouch) continue;
        _tracking = false;
        // Measured over the whole gesture, not the last move. Beyond the flick threshold the strip
        // goes on in that direction; below it, it settles on the nearest card.
        const float dx = touch->getLocation().x - touch->getStartLocation().x;
        if (std::fabs(dx) > kFlickThreshold) rollToIndexWithDeltaX(dx);
        else rollToIndex(getCurrentIndex(0.0f));
        return;
    }
}

void SelectScene::onControl(const ControllerEventData& data)
{
    const bool pressed = data.getType() == ControllerEventType::Pressed;
    // An event taken by the focus row goes no further, so the same key cannot also scroll the
    // strip or enter a level.
    if (feedFocusRow(data)) return;
    if (pressed && data.getKey() == ControllerKey::Down) {
        setFocusRow(BottomRow);
        return;
    }
    if (pressed && data.getKey() == ControllerKey::Up) {
        setFocusRow(CornerRow);
        return;
    }
    switch (data.getKey()) {
    // Right brings later levels in: the strip moves left.
    case ControllerKey::Right: _controllingLeft = pressed; break;
    case ControllerKey::Left: _controllingRight = pressed; break;
    case ControllerKey::Y:
        if (pressed) {
            // The strip leaves its scrolling or dragging state before the page opens over it.
            setState(Idle);
            UIManager::getInstance().showAchievement(0);
        }
        break;
    case ControllerKey::A:
    case ControllerKey::Enter:
        // Acts on the press alone; the matching release falls through without effect.
        if (pressed) enterCurrentLevel();
        break;
    default: break;
    }
}

// ---- per frame -----------------------------------------------------------------------------

void SelectScene::update(float dt)
{
    Scene::update(dt);
    if (_state == KeyScrolled) {
        // With both directions released the state is left, and leaveState() picks the card to
        // settle on from the hold time and the last speed.
        if (!_controllingLeft && !_controllingRight) {
            setState(Idle);
        } else {
            _keyHoldTime += dt;
            // The strip stands still until the threshold is reached, so that a tap can be told
            // from a hold. After that the speed is a distance per frame, and both directions held
            // together cancel out to 0.
            if (_keyHoldTime >= kHoldThreshold) {
                _keySpeed = (_controllingLeft ? -kKeySpeed : 0.0f) + (_controllingRight ? kKeySpeed : 0.0f);
                roll(_keySpeed);
            }
        }
    } else if (_controllingLeft || _controllingRight) {
        // Key scrolling starts here and not in onControl(), which just notes the keys. It also
        // takes over from a roll or a drag under way.
        setState(KeyScrolled);
    }
    // An idle strip does not move, so its view is left alone; entering Idle has already updated it
    // once at the final position.
    if (_state != Idle) updateView();
    updateRefresh(dt);
}

void SelectScene::updateRefresh(float dt)
{
    _refreshTime += dt;
    // Runs when the time passes the interval, then counts from zero again. runEnterFlow() sets the
    // time to the interval, so the first update after entering refreshes at once.
    if (_refreshTime <= kRefreshInterval) return;
    _refreshTime = 0.0f;
    if (_state == Idle) updateView();
    setVisible(false);
    setVisible(true);
}

void SelectScene::updateView()
{
    // The index comes first because the title update below compares it with the one already shown.
    _currentIndex = getCurrentIndex(0.0f);
    updateRollingButtonsView();
    updateChapterLevelView();
}

void SelectScene::updateRollingButtonsView()
{
    // Card positions are relative to the strip, so the screen's centre is converted to strip space
    // once instead of converting each card.
    const float centreOnStrip = getCentre().x - _strip->getPositionX();
    // Reaches 330 past the screen's edge, so a card gets its picture before it slides into view:
    // on a screen 1920 wide the range is 1290.
    const float pictureRange = Director::getInstance()->getVisibleSize().width * 0.5f + 330.0f;
    bool switched = false;
    for (Sprite* button : _buttons) {
        LevelButtonInfo* info = infoOf(button);
        if (!info) continue;
        const float d = std::fabs(button->getPositionX() - centreOnStrip);
        Node* light = button->getChildByName("light");
        ButtonController* controller = ButtonController::getButtonControllerAtNode(button);
        if (d < kEffectRadius) {
            // The zoom falls evenly from 1.25 at the centre to 1 at the radius. Halfway, the
            // factor is 1.125, the z order 112 and the light's opacity 127; the higher z order
            // puts the card nearest the centre above its neighbours.
            const float factor = 1.0f + 0.25f * (1.0f - d / kEffectRadius);
            button->setScale(info->originScale * factor);
            button->setLocalZOrder(static_cast<int>(100.0f * factor));
            if (light) light->setOpacity(static_cast<std::uint8_t>(255.0f * (1.0f - d / kEffectRadius)));
            if (controller) controller->setEnable(true);
        } else {
            button->setScale(info->originScale);
            button->setLocalZOrder(0);
            if (light) light->setOpacity(0);
            // Cards away from the centre take no presses, so a touch there can just drag the
            // strip.
            if (controller) controller->setEnable(false);
        }
        // Far cards share one placeholder so that their pictures can be released.
        const bool near = d < pictureRange;
        if (near != info->showsCard) {
            // Noted even when the picture fails to load and the placeholder stays, so the load is
            // not tried again on each frame while the card is near.
            info->showsCard = near;
            if (!near || !button->setTexture(cardPicture(info->chapter, info->level))) button->setTexture(kPlaceholder);
            switched = true;
        }
    }
    // Once after the loop, when the swaps are done, so that pictures the cards have just let go of
    // can be released together.
    if (switched) AppController::removeUnusedResources();
}

void SelectScene::updateChapterLevelView()
{
    // Runs its body only when the centred card changes. With no card at the centre the index is
    // -1: that is noted, and the previous title, dots and current level stay.
    if (_currentIndex == _shownIndex) return;
    _shownIndex = _currentIndex;
    int chapter = 0;
    int level = 0;
    if (!getChapterAndLevelWithIndex(_currentIndex, chapter, level)) return;
    // Scrolling alone changes the game's current level, not just entering one; leaving and coming
    // back therefore finds the same card.
    ChapterLevelManager::getInstance().setCurrentChapterLevel(chapter, level);
    if (_chapterSprite) {
        LocalizationManager::getInstance().setLocalizedTexture(_chapterSprite,
                                                               "text/chap_" + std::to_string(chapter) + ".png");
    }
    for (std::size_t i = 0; i < _dots.size(); ++i) {
        // Dots count from 0 and levels from 1: with level 3 current, the first dot has a distance
        // of -2.
        const int number = static_cast<int>(i) + 1;
        highlightDot(_dots[i], number == level, number - level);
    }
}

void SelectScene::onVisibleSizeChanged()
{
    const Size visible = Director::getInstance()->getVisibleSize();
    if (!_csb) return;
    if (Node* bg = _csb->getChildByName("bg")) {
        const float height = bg->getContentSize().height;
        // The background is fitted to the height alone: a picture 720 high on a screen 1080 high
        // is scaled by 1.5.
        if (height > 0.0f) bg->setScale(visible.height / height);
        bg->setPosition(Vec2{0.0f, 0.0f});
    }
    if (Node* pieces = getChildByName("coin_piece")) pieces->setPosition(Vec2{0.0f, visible.height});
    if (Node* rt = _csb->getChildByName("rt")) rt->setPosition(Vec2{visible.width, visible.height});
    if (Node* chapterLevel = _csb->getChildByName("chapterlevel")) {
        chapterLevel->setPosition(Vec2{visible.width * 0.5f, visible.height - 42.0f});
    }
    // The text buttons are packed inwards from both edges, each on the side it already stands on.
    // On the left, a first button 200 wide sits at 25 and the next at 275. On a screen 1920 wide,
    // the right side starts at 1895. Hidden or missing ones leave no gap.
    float left = 25.0f;
    float right = visible.width - 25.0f;
    static constexpr const char* kTextButtons[] = {"btn1", "btn2", "btn3", "btn4"};
    for (const char* name : kTextButtons) {
        Node* text = _csb->getChildByName(name);
        if (!text || !text->isVisible()) continue;
        const float width = text->getContentSize().width * text->getScaleX();
        if (text->getPositionX() < visible.width * 0.5f) {
            text->setAnchorPoint(Vec2{0.0f, 0.5f});
            text->setPositionX(left);
            left += width + 50.0f;
        } else {
            text->setAnchorPoint(Vec2{1.0f, 0.5f});
            text->setPositionX(right);
            right -= width + 50.0f;
        }
    }
    // The focus is refreshed last, once the buttons it may mark are in their new places.
    for (SelectionController* focus : {_bottomFocus, _cornerFocus}) {
        if (focus) focus->refreshFocus();
    }
}

// ---- entering the screen -------------------------------------------------------------------

void SelectScene::onEnter()
{
    Scene::onEnter();
    // Runs on each entry, not once at creation, so progress made in a level shows when the player
    // comes back.
    runEnterFlow();
}

void SelectScene::onExit()
{
    if (_subscribed) _subscribed->unsubscribeAllMessages(this);
    // Cleared so that the destructor does not unsubscribe a second time through a pointer to a
    // message centre that may be gone.
    _subscribed = nullptr;
    Scene::onExit();
}

void SelectScene::runEnterFlow()
{
    UserDataManager& user = UserDataManager::getInstance();
    ChapterLevelManager& levels = ChapterLevelManager::getInstance();
    // The counter goes from 0 to 1, then up to 9 and back to 1. It does not return to 0, so this
    // block stops running after the first count.
    if (_promotionCounter < 1) {
        platform::SdkManager::getInstance().showMessageEnterSelect();
        // Only noted: the daily promotion of the maker's other apps would open a
        // browser unasked where the platform shows no page of its own.
        if (user.checkTodayMoreApp()) logInfo("show more app today");
        else logInfo("show more app today already");
    }
    const int chapter = levels.getCurrentChapter();
    const int latestChapter = levels.getLatestChapter();
    const int latestLevel = levels.getLatestLevel();
    // The chapter's ending is handled below only when its last level is the latest reached, the
    // player is in that chapter and its guide flag is still set; other entries just move the
    // counter on.
    if (latestLevel != levels.getMaxLevel() || chapter != latestChapter || !user.getGuideToNext(chapter)) {
        _promotionCounter = _promotionCounter % 9 + 1;
    } else if (user.isPickAllPiecesInChapter(chapter)) {
        // Once per chapter: the flag keeps the next entry from moving the check point again.
        user.setGuideToNext(latestChapter, false);
        platform::SdkManager::getInstance().Achieve("chapter_" + std::to_string(chapter));
        if (levels.canUnlockChapter(chapter)) {
            user.setCheckPointNext();
            UIManager::getInstance().showAchievementNext();
        }
    } else {
        // The chapter is done but pieces are missing: its page says which.
        UIManager::getInstance().showAchievement(chapter);
    }

    // Comes after the block above, which may move the check point, and before the jump, which
    // stops at the lock: with an old lock the strip could not reach a newly opened card.
    setLockByCheckPoint(levels.getLatestChapterLevelIndex());
    jumpTo(levels.getCurrentChapter(), levels.getCurrentLevel());
    // No index equals -2, not even the -1 for "no card", so the title and the dots are redrawn
    // even if the same card is centred as before.
    _shownIndex = -2;
    _refreshTime = kRefreshInterval;
    updateView();
    onVisibleSizeChanged();

    // Entering again without an exit in between would otherwise leave two subscriptions, and each
    // key would count twice.
    if (_subscribed) _subscribed->unsubscribeAllMessages(this);
    _subscribed = nullptr;
    if (ControllerManager* manager = controllerManager()) {
        _subscribed = manager->getMessageCenter();
        _subscribed->subscribeMessage(this, MessageId::ControlEvent, [this](GameMessage* message) {
            if (auto* data = message ? message->getData<ControllerEventData>() : nullptr) onControl(*data);
        });
    }
    showCover();
    UIManager::getInstance().checkAndShowGuideToRate();
    AppController::getInstance()->playSelectBGM();
    logInfo("enter select finish " + std::to_string(_promotionCounter));
}

// The screen fades in from black under a cover that also swallows touches, so the cards cannot be
// pressed during that half second. The cover removes itself at the end; left in place, it would go
// on blocking touches while invisible.
void SelectScene::showCover()
{
    const Size visible = Director::getInstance()->getVisibleSize();
    LayerColor* cover = LayerColor::create(Color4B{0, 0, 0, 255}, visible.width, visible.height);
    EventListenerTouchOneByOne* swallow = EventListenerTouchOneByOne::create();
    swallow->setSwallowTouches(true);
    swallow->onTouchBegan = [](Touch*, Event*) { return true; };
    cover->getEventDispatcher()->addEventListenerWithSceneGraphPriority(swallow, cover);
    cover->runAction(Sequence::create(EaseSineOut::create(FadeOut::create(0.5f)), RemoveSelf::create()));
    addChild(cover, kCoverZ);
}

} // namespace pw
