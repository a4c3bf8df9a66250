// The story props' content and how each finishes its relay step.
#include "components/tips/AuxComp.h"

#include <string>

#include "app/AppController.h"
#include "components/appearance/SequenceComp.h"
#include "components/tips/ArmatureCarrierComp.h"
#include "data/ChapterLevelManager.h"
#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouch.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Sprite.h"
#include "framework/GameMessage.h"
#include "framework/MessageId.h"
#include "input/ControllerEventData.h"
#include "input/ControllerManager.h"
#include "input/MobileLayer.h"
#include "render/AnimationStateData.h"
#include "render/ArmatureRenderComp.h"
#include "world/Universe.h"

namespace pw {

namespace {

// AnimationStateData carries this in its state field when a movement is over; the listener set in
// loadArmature ignores other states.
constexpr int kAnimationFinished = 3;
constexpr int kGuidePictures = 3;
// showGuide scales the pictures and their spacing by visible width / 1280, so a view 1920 wide
// gives a scale of 1.5.
constexpr float kDesignWidth = 1280.0f;
// The guide's pictures side by side, each this wide on the design screen.
constexpr float kGuideSpacing = 400.0f;
constexpr int kGuideZOrder = 100;
// Marks the waits this prop runs on its unit, after a zoom and after the guide's fade, so that
// skip and onCompExit can stop them without touching the unit's other actions.
constexpr int kAuxActionTag = 0x4158;

// Gives "aux 0" when the unit or its data is null, so the warnings can use it without checks of
// their own.
std::string recordName(const Unit* unit)
{
    const GameDataPtr& data = unit ? unit->getData() : GameDataPtr{};
    const std::string name = data ? data->getString("name", "aux") : std::string("aux");
    return name + " " + std::to_string(data ? data->getInt("auxID", 0) : 0);
}

Node* guideLayer()
{
    // The guide is drawn on the screen, over the level and its controls.
    return Universe::getInstance()->getUILayer();
}

} // namespace

AuxComp* AuxComp::create()
{
    return new AuxComp();
}

// The handlers capture this, so none may outlive the comp. After an onCompExit the call finds
// nothing left to release.
AuxComp::~AuxComp()
{
    dropSubscriptions();
}

// Null when there is no unit or the unit has no SequenceComp. The loaders then set no end action,
// and skip only records the skip.
SequenceComp* AuxComp::getSequence() const
{
    Unit* unit = getOwner();
    return unit ? unit->getComp<SequenceComp>() : nullptr;
}

// Content that set its own end action must reach this call on each path, including failures, or
// the relay step stays open.
void AuxComp::finishStep()
{
    if (SequenceComp* sequence = getSequence()) sequence->finish();
}

// Picks the content and then listens for keys. The early return below comes before both, so a prop
// that is leaving has no end action, no content and no subscriptions.
void AuxComp::onCompEnter()
{
    Unit* unit = getOwner();
    if (!unit) return;
    // A replay, a reset or a recovery goes straight to the level.
    if (!AppController::getInstance()->isFreshEntry()) {
        unit->removeFromParentDelay();
        return;
    }
    const GameDataPtr& data = unit->getData();
    // A missing record or field reads as 0, which is Armature; a prop that only waits has to say
    // -1. Values outside the enum load nothing, so such a step gets no end action from here.
    _auxType = data ? data->getInt("auxType", 0) : 0;
    switch (_auxType) {
    case Armature: loadArmature(); break;
    case Guide: loadGuide(); break;
    case Zoom: loadZoom(); break;
    case Delay: loadDelay(); break;
    default: break;
    }
    // Any key skips the story, wherever it has got to.
    auto* controls = dynamic_cast<ControllerManager*>(AppController::getInstance()->getControllerManager());
    if (controls) {
        // The reference keeps the manager alive until dropSubscriptions has unsubscribed from it.
        _controls = controls;
        controls->subscribeMessage(this, MessageId::ControlEvent,
                                   [this](GameMessage* message) { onControlEvent(message); });
    }
}

// The guide's pictures hang in the UI layer, not under the unit, so they would stay on screen
// after the prop left. They go without a fade, and the pad comes back with them.
void AuxComp::onCompExit()
{
    dropSubscriptions();
    if (Unit* unit = getOwner()) unit->stopAllActionsByTag(kAuxActionTag);
    if (_guideShown) closeGuide(false);
}

// Each pointer is cleared once it is released, so a second call, from the destructor after
// onCompExit, does nothing.
void AuxComp::dropSubscriptions()
{
    if (_subscribedUnit) _subscribedUnit->unsubscribeAllMessages(this);
    _subscribedUnit = nullptr;
    if (_controls) _controls->unsubscribeAllMessages(this);
    _controls.reset();
    if (_touchListener) Director::getInstance()->getEventDispatcher()->removeEventListener(_touchListener.get());
    _touchListener.reset();
}

void AuxComp::onControlEvent(GameMessage* message)
{
    const auto* event = message ? message->getData<ControllerEventData>() : nullptr;
    if (!event || event->getType() != ControllerEventType::Pressed) return;
    if (_guideShown && !_skipped) {
        // The guide's own answer to a key: close, once its pictures are in.
        if (canHide()) {
            hideGuide();
            return;
        }
    }
    skip();
}

void AuxComp::skip()
{
    if (_skipped) return;
    // Set before the sequence is looked at: if the step is not running yet, the function returns
    // below, and the end action later finds the flag and finishes without playing its content.
    _skipped = true;
    SequenceComp* sequence = getSequence();
    if (!sequence || !sequence->getRunning()) return;
    if (sequence->getWaiting()) {
        // The end action sees the skip and ends the step at once.
        sequence->skipDelay();
        return;
    }
    // The delay is over and the content is running. Stopping the tagged wait keeps its callback
    // from finishing the step a second time after the finishStep below.
    if (_guideShown) closeGuide(false);
    if (Unit* unit = getOwner()) unit->stopAllActionsByTag(kAuxActionTag);
    finishStep();
}

void AuxComp::loadArmature()
{
    Unit* unit = getOwner();
    const GameDataPtr& data = unit->getData();
    ArmatureRenderComp* armature = data ? ArmatureRenderComp::create(data) : nullptr;
    if (!armature) {
        logWarning("story prop \"" + recordName(unit) + "\": no armature \"" +
                   (data ? data->getString("armatureID", "") : std::string()) + "\"; the step only waits");
        // No end action is set on this path, so a missing armature leaves the step with its delay
        // alone.
        loadDelay();
        return;
    }
    unit->addComp(armature);
    unit->setRenderer(armature);
    unit->setModel(armature);
    _carrier = ArmatureCarrierComp::create(data);
    unit->addComp(_carrier);
    if (SequenceComp* sequence = getSequence()) {
        // The movement starts when the step's delay ends, not when the level is entered. The step
        // then stays open until the listener below hears the movement finish, or until skip.
        sequence->setEndAction([this] {
            if (_skipped) {
                finishStep();
                return;
            }
            _armatureRunning = true;
            _carrier->playArmature();
        });
    }
    // Kept so that dropSubscriptions can unsubscribe from the same unit without asking getOwner.
    _subscribedUnit = unit;
    unit->subscribeMessage(this, MessageId::AnimationStateChanged, [this](GameMessage* message) {
        const auto* state = message->getData<AnimationStateData>();
        if (!state || state->state != kAnimationFinished || !_carrier) return;
        // The name must match too, so another movement ending on this unit does not close the
        // step.
        if (state->name == _carrier->getArmatureName()) finishStep();
    });
}

void AuxComp::loadGuide()
{
    SequenceComp* sequence = getSequence();
    if (!sequence) return;
    sequence->setEndAction([this] {
        if (_skipped) finishStep();
        else showGuide();
    });
}

void AuxComp::loadZoom()
{
    Unit* unit = getOwner();
    const GameDataPtr& data = unit->getData();
    const int in = data ? data->getInt("zoom_in", -1) : -1;
    const int out = data ? data->getInt("zoom_out", -1) : -1;
    SequenceComp* sequence = getSequence();
    // With neither zoom given there is nothing to replace the relay's own end with. When both are
    // given, "zoom_in" wins and "zoom_out" is ignored.
    if (!sequence || (in < 0 && out < 0)) return;
    sequence->setEndAction([this, in, out] {
        Universe* universe = Universe::getInstance();
        // Skipped: no zoom in, but a zoom already made is taken back.
        if (in >= 0 && _skipped) {
            finishStep();
            return;
        }
        if (in >= 0) universe->zoomIn(in);
        else universe->zoomOut(out);
        if (_skipped) {
            finishStep();
            return;
        }
        // The zoom reports no end here, so the step waits for the duration the universe gives for
        // the same index.
        const float duration = universe->getZoomDuration(in >= 0 ? in : out);
        Action* wait = Sequence::create(DelayTime::create(duration), CallFunc::create([this] { finishStep(); }));
        wait->setTag(kAuxActionTag);
        getOwner()->runAction(wait);
    });
}

void AuxComp::loadDelay()
{
    // The relay's own end: finish once the delay is over.
}

// Shows up to three pictures one after another, hides the touch pad and waits for a touch or a
// key. Missing pictures are left out; with none at all the step finishes at once, so the story
// cannot hang on an empty guide.
void AuxComp::showGuide()
{
    Node* layer = guideLayer();
    Unit* unit = getOwner();
    if (!layer || !unit) {
        finishStep();
        return;
    }
    const Director* director = Director::getInstance();
    const Size visible = director->getVisibleSize();
    const float s = visible.width / kDesignWidth;
    const ChapterLevelManager& levels = ChapterLevelManager::getInstance();
    int shown = 0;
    for (int i = 1; i <= kGuidePictures; ++i) {
        const std::string name = std::to_string(i);
        // A picture already in the layer under this name is used again; its scale and opacity are
        // reset below.
        Node* picture = layer->getChildByName(name);
        if (!picture) {
            // The letter follows the slot: chapter 1, level 2, section 3 and i = 2 give
            // "guide/1_2_3_b.jpg".
            const std::string file = "guide/" + std::to_string(levels.getCurrentChapter()) + "_" +
                                     std::to_string(levels.getCurrentLevel()) + "_" +
                                     std::to_string(levels.getCurrentSection()) + "_" +
                                     std::string(1, static_cast<char>('a' + i - 1)) + ".jpg";
            if (!FileUtils::getInstance().isFileExist(file)) {
                logWarning("story prop \"" + recordName(unit) + "\": no guide picture \"" + file + "\"");
                continue;
            }
            picture = Sprite::create(file);
            if (!picture) continue;
            picture->setName(name);
            // The second picture is centred. At a width of 1280 the three stand at x = 240, 640
            // and 1040.
            picture->setPosition(Vec2{visible.width / 2.0f + (i - 2) * kGuideSpacing * s, visible.height / 2.0f});
            layer->addChild(picture, kGuideZOrder);
        }
        picture->setScale(s);
        picture->setOpacity(0);
        // The pictures start at 0, 1 and 2 seconds. The delay follows the slot, so a missing
        // second picture leaves its pause in place.
        picture->runAction(Sequence::create(DelayTime::create(static_cast<float>(i - 1)), FadeIn::create(kGuideFade)));
        ++shown;
    }
    if (shown == 0) {
        // Nothing to show: the story goes on.
        finishStep();
        return;
    }
    _guideShown = true;
    MobileLayer* mobile = Universe::getInstance()->getMobileLayer();
    // Recorded before the fade starts, because closeGuide brings the pad back only when this is
    // true, and at the opacity saved below.
    _mobileWasShown = mobile && mobile->isVisible() && mobile->getOpacity() > 0;
    if (_mobileWasShown) {
        _mobileOpacity = mobile->getOpacity();
        mobile->runAction(Sequence::create(FadeOut::create(kGuideFade), Hide::create()));
    }
    _touchListener = EventListenerTouchOneByOne::create();
    _touchListener->onTouchBegan = [this](Touch*, Event*) {
        hideGuide();
        return true;
    };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(_touchListener.get(), unit);
}

// The third picture starts last, so it stands for the whole guide: it waits 2 seconds, and opacity
// passes 249 near the end of its 0.4 second fade. Without a third picture the guide can be closed
// at once.
bool AuxComp::canHide() const
{
    Node* layer = guideLayer();
    Node* third = layer ? layer->getChildByName("3") : nullptr;
    return !(third && third->getOpacity() <= 249);
}

void AuxComp::hideGuide()
{
    if (!_guideShown || !canHide()) return;
    closeGuide(true);
    // closeGuide has already cleared _guideShown, so further touches do nothing while the pictures
    // fade. The step ends after the same 0.4 seconds; the tag lets a key press cut this wait short
    // through skip.
    Action* wait = Sequence::create(DelayTime::create(kGuideFade), CallFunc::create([this] { finishStep(); }));
    wait->setTag(kAuxActionTag);
    getOwner()->runAction(wait);
}

void AuxComp::closeGuide(bool fade)
{
    _guideShown = false;
    if (Node* layer = guideLayer()) {
        for (const char* name : {"1", "2", "3"}) {
            Node* picture = layer->getChildByName(name);
            if (!picture) continue;
            // The fade runs on the picture itself, so it completes and removes the picture even if
            // the prop's unit is gone by then.
            if (fade) picture->runAction(Sequence::create(FadeOut::create(kGuideFade), RemoveSelf::create()));
            else picture->removeFromParent();
        }
    }
    MobileLayer* mobile = Universe::getInstance()->getMobileLayer();
    if (mobile && _mobileWasShown) {
        // The pad's own fade may still be running, and its closing Hide would make the pad vanish
        // again after it was restored.
        mobile->stopAllActions();
        mobile->setVisible(true);
        mobile->runAction(FadeTo::create(fade ? kGuideFade : 0.0f, _mobileOpacity));
    }
    if (_touchListener) Director::getInstance()->getEventDispatcher()->removeEventListener(_touchListener.get());
    _touchListener.reset();
}

} // namespace pw
