// When a tip shows and goes, how it is drawn while shown, and what it tells
// the level.
#include "components/tips/TipsComp.h"

#include <cmath>

#include "characters/HeroController.h"
#include "characters/ItemEventData.h"
#include "components/switch/SwitchComp.h"
#include "components/tips/TipKinds.h"
#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "framework/GameMessage.h"
#include "framework/MessageId.h"
#include "skills/SkillMessages.h"
#include "world/Universe.h"
#include "world/WorldMessages.h"

namespace pw {

namespace {

// Put on actions of both the unit and the view, so either can be cleared of tip actions without
// stopping others.
constexpr int kTipActionTag = 0x5450;
constexpr int kFlipTip = 2;
constexpr int kCloneTip = 3;
constexpr int kBlurTip = 4;
constexpr int kJumpTip = 1;
constexpr int kItemFlip = 1;
constexpr int kItemClone = 3;
constexpr int kItemBlurZone = 4;
constexpr int kItemEntered = 0;
constexpr int kItemLeft = 1;
constexpr int kSequenceBegin = 0;
constexpr int kSequenceFinish = 1;
// After the handlers of the item and tips messages that change the skills.
constexpr int kAfterSkillsPriority = 1;
// Desktop key tips pulse softly, like the pictures of tips 9 and 10.
constexpr int kKeyTipAction = 1;
constexpr float kJumpFade = 0.4f;

// Guards the times read from a map record: a negative, infinite or NaN value gives the fallback,
// while 0 is kept. A "delay" of -1 with the fallback 0.5 gives 0.5.
float positive(const GameDataPtr& data, const char* key, float fallback)
{
    const float value = data ? data->getFloat(key, fallback) : fallback;
    return std::isfinite(value) && value >= 0.0f ? value : fallback;
}

Action* tagged(Action* action)
{
    action->setTag(kTipActionTag);
    return action;
}

} // namespace

TipsComp* TipsComp::create(const GameDataPtr& data)
{
    auto* comp = new TipsComp();
    if (!comp->init(data)) {
        delete comp;
        return nullptr;
    }
    return comp;
}

// Brings the record into range, so later code need not check it. Null data becomes a new record,
// and a "tipsId" outside 1 to 10 becomes 0. Only tips 9 and 10 keep an action type: tip 3 with
// type 2 gets -1, meaning the pad shows the lesson, while tip 9 with type 7 gets 0, a still
// picture.
bool TipsComp::init(const GameDataPtr& data)
{
    _data = data ? data : GameData::create();
    _tipsId = _data->getInt("tipsId", 0);
    if (_tipsId < 1 || _tipsId > 10) _tipsId = 0;
    _actionType = _data->getInt("actionType", 0);
    if (_actionType < 1 || _actionType > 3) _actionType = 0;
    if (_tipsId != 9 && _tipsId != 10) _actionType = -1;
    _showKeyId = _data->getInt("showKey", -2);
    _hideKeyId = _data->getInt("hideKey", -2);
    _showAuxId = _data->getInt("showAux", -1);
    _hideAuxId = _data->getInt("hideAux", -1);
    _shown = _data->getBool("isShow", false);
    _showByItem = _data->getBool("showByItem", true);
    _showItemType = _data->getInt("showItem", 0);
    return true;
}

TipsComp::~TipsComp()
{
    dropSubscriptions();
}

// False without a unit, so a tip that has lost its owner counts as belonging to the other world.
bool TipsComp::isOwnWorldCurrent() const
{
    Unit* unit = getOwner();
    return unit && unit->isCurrent();
}

void TipsComp::onCompEnter()
{
    Unit* unit = getOwner();
    if (!unit) return;
    _view = unit->getModel();
    // On a desktop a key's lesson names the key: the pad's picture is no use.
    if (const TipKind* kind = findTipKind(_tipsId)) {
        const std::string lesson = _data->getString("tipsText", kind->lesson);
        // Null when no key can be named; the tip then keeps its picture and the action type from
        // init. The label has no parent yet: placeView puts it in the front layer.
        if (Node* label = createKeyTipView(kind->key, lesson, unit->isWhite())) {
            if (Node* picture = unit->getModel()) picture->setVisible(false);
            _view = label;
            _actionType = kKeyTipAction;
        }
    }

    if (!_view && _tipsId != 0) {
        // The pad may still light its button; the level goes on either way.
        logWarning("tip " + std::to_string(_tipsId) + " (\"" + _data->getString("name", "tips") +
                   "\"): no picture and no key to name");
    }

    if (_shown) {
        // showTips returns early for a tip already marked as shown, so the flag from the record
        // has to be cleared first.
        _shown = false;
        showTips(kShowDelay);
    } else if (_view) {
        _view->setVisible(false);
        _view->setOpacity(0);
    }

    subscribe();
}

// Tries again on each update until the unit has a parent; after that the view is not placed again.
void TipsComp::onCompUpdate(float /*dt*/)
{
    if (!_placed) placeView();
}

void TipsComp::placeView()
{
    Unit* unit = getOwner();
    // The unit joins its layer after its components: its place is known from
    // its first update on.
    if (!unit || !unit->getParent()) return;
    // Set before the checks below, so a tip that has nothing to move is not examined on each
    // update.
    _placed = true;
    if (_actionType == -1 || !_view) return;
    // Above both worlds, where it stood, and upright while its world shows.
    Node* front = Universe::getInstance()->getFrontLayer();
    if (!front) return;
    Node* parent = unit->getParent();
    const Rect box = unit->getCollideBox();
    // Without a picture: the middle of the map object's rectangle.
    const Vec2 middle = unit->getPosition() +
                        Vec2{0.0f, unit->getCollideSize().height * (0.5f - unit->getAnchorPoint().y)};
    const Vec2 place = unit->getModel() ? Vec2{box.getMidX(), box.getMidY()} : middle;
    _view->removeFromParent();
    // The place is in the space of the unit's parent, so it goes through world space into that of
    // the front layer.
    _view->setPosition(front->convertToNodeSpace(parent->convertToWorldSpace(place)));
    _view->setRotation(unit->isWhite() ? 180.0f : 0.0f);
    front->addChild(_view.get());
    _inFront = true;
}

// The pending actions call back into this comp, so they must stop on the unit and on the view
// before it goes.
void TipsComp::onCompExit()
{
    dropSubscriptions();
    if (Unit* unit = getOwner()) unit->stopAllActionsByTag(kTipActionTag);
    // A view in the front layer would outlive its unit there.
    if (_view) _view->stopAllActionsByTag(kTipActionTag);
    if (_inFront && _view) _view->removeFromParent();
}

void TipsComp::subscribe()
{
    Universe* universe = Universe::getInstance();
    _subscribed = true;
    // Tips with a view of their own must follow their world through a flip. The flip tip listens
    // even when the pad shows it, because the flip is what completes it.
    if (_actionType != -1 || _tipsId == kFlipTip) {
        universe->subscribeMessage(this, MessageId::FlipWorld, [this](GameMessage* message) {
            const auto* flip = message->getData<FlipWorldData>();
            if (!flip || flip->phase != 0) return;
            // The player flipped: the flip's lesson is learnt.
            if (_tipsId == kFlipTip) removeTips();
            // At phase 0 a tip whose world is not the current one is about to appear, and a tip of
            // the current world is about to go. If removeTips has just succeeded, _shown is false
            // and no fade is started.
            if (_shown && _actionType != -1) runFlipAction(!isOwnWorldCurrent(), flip->duration);
        });
    }
    // Only a switch turned on counts. A hide switch thrown before the tip is shown has no effect
    // and is not remembered, since removeTips ignores a tip that is not up.
    universe->subscribeMessage(this, MessageId::SwitchStateChanged, [this](GameMessage* message) {
        const auto* sw = message->getData<SwitchComp>();
        if (!sw || sw->getSwitchState() != SwitchComp::State::On) return;
        if (sw->getSwitchID() == _showKeyId) showTips(kShowDelay);
        if (sw->getSwitchID() == _hideKeyId) removeTips();
    });
    // The tip comes at the beginning of one step and goes at the finish of another, or of the same
    // one: with both ids at 4 it stays up while step 4 runs.
    universe->subscribeMessage(this, MessageId::SequenceEvent, [this](GameMessage* message) {
        const auto* record = message->getData<SequenceEventData>();
        if (!record) return;
        if (record->id == _showAuxId && record->phase == kSequenceBegin) showTips(kShowDelay);
        if (record->id == _hideAuxId && record->phase == kSequenceFinish) removeTips();
    });
    if (_showByItem) {
        universe->subscribeMessage(
            this, MessageId::ItemEvent, [this](GameMessage* message) { onItemEvent(message); },
            kAfterSkillsPriority);
        if (_tipsId == kFlipTip) {
            universe->subscribeMessage(
                this, MessageId::TipsStateChanged,
                [this](GameMessage* message) {
                    const auto* record = message->getData<TipsStateChangedData>();
                    // A blur made: now the flip, and only the flip.
                    if (record && record->tipsType == kBlurTip && record->state == kRemoved) {
                        showTips(kShowDelay);
                        // Posted even if showTips did nothing because the tip was already up or
                        // removed.
                        forceTips();
                    }
                },
                kAfterSkillsPriority);
        }
    }
    if (_tipsId == kCloneTip) {
        universe->subscribeMessage(this, MessageId::CloneToggled, [this](GameMessage*) { removeTips(); });
    }
    if (_tipsId == kBlurTip) {
        universe->subscribeMessage(this, MessageId::BlurTerrainChanged, [this](GameMessage* message) {
            const auto* blur = message->getData<BlurTerrainChangedData>();
            // A terrain change that leaves no blur does not count as the lesson learnt.
            if (blur && blur->hasBlur) removeTips();
        });
    }
}

// The flag keeps the destructor from asking for the universe when the comp never entered or has
// already left.
void TipsComp::dropSubscriptions()
{
    if (_subscribed) Universe::getInstance()->unsubscribeAllMessages(this);
    _subscribed = false;
}

// Item numbers are not tip numbers: item 1 calls tip 2, while 3 and 4 call the tips of the same
// number. "showItem" adds one more item type for any tip, with 0 meaning none. Leaving the blur
// zone only hides the tip, so entering again brings it back.
void TipsComp::onItemEvent(GameMessage* message)
{
    const auto* item = message->getData<ItemEventData>();
    if (!item) return;
    if (item->itemEvent == kItemEntered) {
        if ((item->itemType == kItemFlip && _tipsId == kFlipTip) ||
            (item->itemType == kItemClone && _tipsId == kCloneTip) ||
            (item->itemType == kItemBlurZone && _tipsId == kBlurTip) ||
            (_showItemType > 0 && item->itemType == _showItemType)) {
            showTips(kShowDelay);
        }
    } else if (item->itemEvent == kItemLeft && item->itemType == kItemBlurZone && _tipsId == kBlurTip) {
        hideTips();
    }
}

// The record lives on the stack, so a listener must copy what it needs and not keep the pointer.
void TipsComp::post(int state)
{
    TipsStateChangedData record{_tipsId, state};
    Universe::getInstance()->postMessage(MessageId::TipsStateChanged, &record);
}

// Marks the tip as shown and tells the listeners at once; only the picture waits for the delay. A
// second call during the delay therefore does nothing, and a removed tip does not come back. The
// delay runs on the unit because the tip may have no view.
void TipsComp::showTips(float delay)
{
    Unit* unit = getOwner();
    if (_shown || _removed || !unit) return;
    _shown = true;
    unit->stopAllActionsByTag(kTipActionTag);
    unit->runAction(tagged(Sequence::create(DelayTime::create(delay), CallFunc::create([this] { runTipsAction(); }))));
    if (_tipsId == kJumpTip) showJump();
    post(kShown);
}

// Can be undone, unlike removeTips: _removed stays false, so a later showTips works again.
// Stopping the unit's action also cancels a tip still waiting out its delay.
void TipsComp::hideTips()
{
    if (!_shown) return;
    _shown = false;
    if (Unit* unit = getOwner()) unit->stopAllActionsByTag(kTipActionTag);
    if (_view) {
        _view->stopAllActionsByTag(kTipActionTag);
        _view->setVisible(false);
        _view->setOpacity(0);
    }
    post(kHidden);
}

// Ends the tip for good and takes its unit out of the level. The request is dropped, not kept for
// later, while the tip is not shown or the universe is paused. The view is removed separately
// because it may hang in the front layer, and listeners are told last, when the tip's state is
// final; the flip tip uses this message from the blur tip to show itself.
void TipsComp::removeTips()
{
    if (!_shown || Universe::getInstance()->getPaused()) return;
    _shown = false;
    _removed = true;
    Unit* unit = getOwner();
    if (unit) {
        unit->stopAllActionsByTag(kTipActionTag);
        unit->removeFromParentDelay();
    }
    if (_view) {
        _view->stopAllActionsByTag(kTipActionTag);
        _view->removeFromParent();
    }
    if (_tipsId == kJumpTip) removeJump();
    post(kRemoved);
}

void TipsComp::forceTips()
{
    post(kForced);
}

// Starts the view's look from the beginning; called after the show delay and again after each flip
// that brings the tip's world.
void TipsComp::runTipsAction()
{
    // The show delay may end before the first update has placed the view.
    if (!_placed) placeView();
    if (!_view) return;
    _view->stopAllActionsByTag(kTipActionTag);
    // A tip of the other world waits for the flip that brings its world.
    if (_inFront && !isOwnWorldCurrent()) {
        _view->setVisible(false);
        _view->setOpacity(0);
        return;
    }
    _view->setVisible(true);
    _view->setOpacity(255);
    switch (_actionType) {
    case -1:
        // The pad shows the lesson.
        _view->setVisible(false);
        _view->setOpacity(0);
        break;
    case 1:
        // The first rise goes from 128 to 255; after that the pulse moves between 160 and 255, two
        // seconds a round.
        _view->setOpacity(128);
        _view->runAction(tagged(RepeatForever::create(Sequence::create(FadeTo::create(1.0f, 255), FadeTo::create(1.0f, 160)))));
        break;
    case 2:
        // The two moves cancel out, so a full round of 0.4 seconds ends where it began.
        _view->runAction(tagged(RepeatForever::create(
            Sequence::create(MoveBy::create(0.2f, Vec2{10.0f, 0.0f}), MoveBy::create(0.2f, Vec2{-10.0f, 0.0f})))));
        break;
    case 3: {
        const float delay = positive(_data, "delay", 0.5f);
        const float duration = positive(_data, "duration", 0.2f);
        // Not passed through positive, because a negative movement is a valid slide to the left.
        const float movement = _data->getFloat("movement", 10.0f);
        const float fadeIn = positive(_data, "fadeIn", 0.1f);
        const float fadeOut = positive(_data, "fadeOut", 0.2f);
        // What remains of the slide between the two fades. A duration of 1.0 with the default
        // fades holds for 0.7; the default 0.2 would give -0.1, so it becomes 0 and the fades
        // together last 0.3, longer than the slide.
        const float hold = std::fmax(0.0f, duration - fadeIn - fadeOut);
        _view->setVisible(false);
        _view->setOpacity(0);
        // The step back by -movement happens while the view is hidden, so the player sees only the
        // forward slide, and each full round starts from the same place.
        _view->runAction(tagged(RepeatForever::create(Sequence::create(
            DelayTime::create(delay), Show::create(),
            Spawn::create(Sequence::create(FadeIn::create(fadeIn), DelayTime::create(hold), FadeOut::create(fadeOut)),
                          MoveBy::create(duration, Vec2{movement, 0.0f})),
            Hide::create(), MoveBy::create(0.0f, Vec2{-movement, 0.0f})))));
        break;
    }
    default: break;
    }
}

// Fades the view within the flip: out during its first 40 percent, in during its last 40. With a
// duration of 1.0 the incoming tip waits 0.6 and fades in for 0.4, then runTipsAction restarts its
// usual motion. Stopping the tagged actions first keeps the old loop from fighting the fade.
void TipsComp::runFlipAction(bool show, float duration)
{
    if (!_view) return;
    const float a = 0.4f * duration;
    _view->stopAllActionsByTag(kTipActionTag);
    if (show) {
        // Opacity is set to 0 before Show, or the view would flash at its old opacity before
        // fading in.
        _view->runAction(tagged(Sequence::create(DelayTime::create(duration - a), FadeTo::create(0.0f, 0), Show::create(),
                                                 FadeIn::create(a), CallFunc::create([this] { runTipsAction(); }))));
    } else {
        _view->runAction(tagged(Sequence::create(FadeOut::create(a), Hide::create())));
    }
}

void TipsComp::showJump()
{
    Node* front = Universe::getInstance()->getFrontLayer();
    if (!front) return;
    float delay = 0.0f;
    for (const char* name : {"1", "2", "3"}) {
        Node* child = front->getChildByName(name);
        if (!child) continue;
        child->setOpacity(0);
        child->runAction(Sequence::create(DelayTime::create(delay), FadeIn::create(kJumpFade)));
        // Grows only for pictures that exist, so a missing one leaves no pause: with "2" absent,
        // "3" starts after one second.
        delay += 1.0f;
    }
}

void TipsComp::removeJump()
{
    Node* front = Universe::getInstance()->getFrontLayer();
    if (!front) return;
    for (const char* name : {"1", "2", "3"}) {
        Node* child = front->getChildByName(name);
        if (!child) return;
        // The fade runs on the child, not on the tip's unit, which removeTips has already sent
        // away; the child then removes itself after 0.4 seconds.
        child->runAction(Sequence::create(FadeOut::create(kJumpFade), RemoveSelf::create()));
    }
}

} // namespace pw
