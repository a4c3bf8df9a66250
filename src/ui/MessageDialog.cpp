// Layout loading, button wiring, texts and the guided leave of MessageDialog.
#include "ui/MessageDialog.h"

#include "app/AppController.h"
#include "data/LocalizationManager.h"
#include "engine/actions/Actions.h"
#include "engine/armature/Armature.h"
#include "engine/armature/ArmatureDataManager.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/Layer.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Sprite.h"
#include "engine/ui/LayoutReader.h"
#include "engine/ui/Text.h"
#include "input/ButtonController.h"
#include "input/ControllerEventData.h"
#include "ui/SelectionController.h"
#include "ui/WidgetText.h"

namespace pw {

namespace {

// Where the figure stands on the carrier, before the figure's 0.5 scale.
const Vec2 kGuideOffset{(479.0f - 138.582275f) * 0.5f, (-393.0f - 231.343628f) * 0.5f};
// The layout shrinks to this absolute scale, not to a fraction of its fitted one. It stays just
// above zero, and the Hide that follows takes away the last speck.
constexpr float kGuideScale = 0.5f;
constexpr float kShrunkScale = 0.01f;
// Both factors multiply the duration given to removeSelfWithGuide. With 0.5 s the layout shrinks
// for 0.5 s, the carrier waits 0.4 s, flies 2.5 s and rests 0.5 s, so the continuation runs after
// about 3.9 s.
constexpr float kWaitFactor = 0.8f;
constexpr float kFlightFactor = 5.0f;

} // namespace

MessageDialog* MessageDialog::create()
{
    // Until init succeeds the dialog is not in the autorelease pool, so the failure path has to
    // delete it by hand.
    auto* dialog = new MessageDialog();
    if (dialog->init()) {
        dialog->autorelease();
        return dialog;
    }
    delete dialog;
    return nullptr;
}

MessageDialog::~MessageDialog()
{
    // Dialog layouts bring their own pictures; free what nothing shows any more.
    AppController::removeUnusedResources();
}

bool MessageDialog::init()
{
    if (!ModalNode::init()) return false;
    setCascadeOpacityEnabled(true);
    _csbNode = Node::create();
    _csbNode->setVisible(false);
    addChild(_csbNode);
    return true;
}

bool MessageDialog::loadCsbFrame(const std::string& file, const std::string& closeName, const std::string& enterName,
                                 const std::string& cancelName)
{
    if (!FileUtils::getInstance().isFileExist(file)) return false;
    // Read before the old layout goes, so that a broken file leaves the dialog as it was.
    Node* layout = LayoutReader::createNode(file);
    if (!layout) return false;

    if (_csbNode) _csbNode->runAction(RemoveSelf::create());
    _csbNode = layout;
    const Size visible = Director::getInstance()->getVisibleSize();
    const Size design = Director::getInstance()->getWinSize();
    layout->setCascadeOpacityEnabled(true);
    layout->setPosition(visible.width * 0.5f, visible.height * 0.5f);
    addChild(layout, 0, std::string(kLayoutName));
    // The fit goes by width alone and the height follows in proportion: a visible width of 960
    // over a window width of 640 gives 1.5. A window width of zero keeps the scale at 1 instead of
    // dividing by it.
    layout->setScale(design.width > 0.0f ? visible.width / design.width : 1.0f);

    // Wiring has to follow the switch of _csbNode, because wireButton looks names up through get.
    // A name that is empty or absent from the layout is passed over, so callers may leave out
    // buttons they don't have.
    wireButton(closeName, ReactCode::Close, true);
    wireButton(enterName, ReactCode::Enter, false);
    wireButton(cancelName, ReactCode::Cancel, false);

    // The focus belongs to the layout and is made anew with each one. Entries that were added with
    // addFocusButton go with the old layout and must be added again after a reload.
    _focus = SelectionController::create(layout, SelectionController::Both);
    _focus->setListening(false);
    // Enter first (the choice the dialog offers), then cancel; the close
    // button is B's and the back key's.
    for (const auto& [name, code] : {std::pair{enterName, ReactCode::Enter}, std::pair{cancelName, ReactCode::Cancel}}) {
        // Hidden buttons are left out at load time, and the check is not repeated. A button shown
        // later needs its own addFocusButton call to be reachable by keys.
        Node* target = get(name);
        if (target && target->isVisible()) addFocusButton(target, [this, code = code] { onReact(code); });
    }
    return true;
}

void MessageDialog::addFocusButton(Node* target, std::function<void()> onPick, std::function<void()> onFocus)
{
    // Before a layout is loaded there is no focus, and the request is dropped rather than kept for
    // later.
    if (!target || !_focus) return;
    SelectionInfo::Handler entered;
    if (onFocus) entered = [onFocus = std::move(onFocus)](Node*) { onFocus(); };
    _focus->addSelection(target, std::move(entered), {}, [onPick = std::move(onPick)](Node*) { onPick(); });
    // The first entry takes the focus as soon as it is added, so A has a button to press before
    // any direction key is used. Later entries leave the focus where it is.
    if (_focus->getCurrentIndex() < 0) _focus->changeCurrentTo(0);
}

std::string MessageDialog::getFocusedName() const
{
    SelectionInfo* info = _focus ? _focus->getSelection(_focus->getCurrentIndex()) : nullptr;
    return info && info->getTarget() ? info->getTarget()->getName() : std::string();
}

bool MessageDialog::onControl(ControllerEventData* data)
{
    // Without focusable buttons the base class decides, and there A or Enter confirms and B
    // closes.
    if (!data || !_focus || _focus->getSelectionCount() == 0) return ModalNode::onControl(data);
    // Releases are ignored, so one push of a key acts once. The result is false throughout because
    // true would tell onReact to remove the dialog; closing goes through the reactions instead.
    if (data->getType() != ControllerEventType::Pressed) return false;
    if (data->getKey() == ControllerKey::B) {
        onReact(ReactCode::Close);
        return false;
    }
    // A focus whose entries went (a button removed) leaves A to confirm as before.
    if (!_focus->onControl(*data) && data->getKey() == ControllerKey::A) onReact(ReactCode::Enter);
    return false;
}

void MessageDialog::wireButton(const std::string& name, int code, bool enlarged)
{
    Node* target = get(name);
    if (!target) return;
    ButtonController* button = ButtonController::create(target, true);
    if (!button) return;
    if (enlarged) button->setSizeFactor(Size{kCloseSizeFactor, kCloseSizeFactor});
    // The button lives inside this dialog, so the dialog outlives every call.
    button->setReleasedCallback([this, code](Node*) { onReact(code); });
}

void MessageDialog::loadStrings(const std::string& key)
{
    const LocalizationManager& strings = LocalizationManager::getInstance();
    if (Node* content = get("content")) {
        // The text goes in before the height is read below, so the line check measures the new
        // string and not the one from the layout.
        WidgetText::setTextStringFast(content, strings.getString(key + "_content"));
        // One line of text is centred; wrapped text keeps the layout's alignment.
        if (auto* text = dynamic_cast<Text*>(content);
            text && text->getContentSize().height < 2.0f * text->getFontSize()) {
            // At a font size of 24, a height below 48 counts as one line.
            text->setTextHorizontalAlignment(TextHAlignment::CENTER);
        }
    }
    WidgetText::setTextStringFast(get("title"), strings.getString(key + "_title"));
    WidgetText::setNodeStringFast(get("enter"), strings.getString(key + "_enter"));
    WidgetText::setNodeStringFast(get("cancel"), strings.getString(key + "_cancel"));
}

Node* MessageDialog::get(const std::string& name) const
{
    if (!_csbNode || name.empty()) return nullptr;
    return _csbNode->getChildByName(name);
}

Node* MessageDialog::getNotNull(const std::string& name)
{
    // The placeholder is added under the requested name, so the next call with that name finds it
    // again instead of making another. It is a child of the current layout and goes when that
    // layout is replaced.
    if (Node* found = get(name)) return found;
    Node* placeholder = Node::create();
    _csbNode->addChild(placeholder, 0, name);
    return placeholder;
}

void MessageDialog::removeSelfWithGuide(float duration, Node* target, Continuation then, bool immediate)
{
    // Without a target node the figure flies to the dialog's own origin.
    Vec2 point{0.0f, 0.0f};
    if (target) {
        const Size& size = target->getContentSize();
        // The aim is the middle of the target, (50, 20) for a size of 100 by 40, taken through
        // world space into the dialog's space, because the carrier that flies there is a child of
        // the dialog.
        point = convertToNodeSpace(target->convertToWorldSpace(Vec2{size.width * 0.5f, size.height * 0.5f}));
    }
    removeSelfWithGuide(duration, point, std::move(then), immediate);
}

void MessageDialog::removeSelfWithGuide(float duration, const Vec2& target, Continuation then, bool immediate)
{
    if (immediate) {
        // The continuation runs before the removal here as well as after the flight, so it can
        // still use the dialog in both cases.
        if (then) then();
        removeSelf();
        return;
    }

    Sprite* carrier = Sprite::create();
    carrier->setPosition(_csbNode->getPosition());
    addChild(carrier, 1);
    // For a target to the right the whole carrier is mirrored, which turns the figure and also
    // flips its horizontal offset to the other side.
    if (carrier->getPositionX() < target.x) carrier->setScaleX(-carrier->getScaleX());

    Node* figure = nullptr;
    if (ArmatureDataManager::getInstance().getArmatureData(kGuideArmature)) {
        Armature* armature = Armature::create(kGuideArmature);
        if (armature) {
            armature->setScale(kGuideScale);
            // Hidden until the layout has shrunk; showFigure reveals it just before the flight
            // begins.
            armature->setVisible(false);
            armature->setPosition(kGuideOffset);
            carrier->addChild(armature);
            armature->getAnimation()->play(kGuideMovement, 0, 1);
            figure = armature;
        }
    } else {
        logWarning(std::string("guide figure skipped: no armature \"") + kGuideArmature + "\"");
    }

    // The effect sprite stands for the "dead_a" effect: it only takes its time here.
    Sprite* effect = Sprite::create();
    carrier->addChild(effect);

    Node* background = getChildByName(kBackgroundName);
    // May hold null when the armature is absent. The callbacks check for that, and the flight and
    // the continuation still run on time without a figure.
    RefPtr<Node> figureRef(figure);
    auto showFigure = [figureRef]() {
        if (figureRef) figureRef->setVisible(true);
    };
    auto hideFigure = [figureRef]() {
        if (figureRef) figureRef->setVisible(false);
    };
    auto finish = [this, then = std::move(then)]() {
        if (then) then();
        removeSelf();
    };

    // The dialog stays in the tree, and so on the modal stack, for the whole flight; only finish
    // starts its removal.
    Sequence* flight = Sequence::create(DelayTime::create(kWaitFactor * duration),
                                        MoveTo::create(kFlightFactor * duration, target), CallFunc::create(hideFigure),
                                        DelayTime::create(duration), CallFunc::create(finish), Hide::create());
    RefPtr<Node> carrierRef(carrier);
    RefPtr<Node> effectRef(effect);
    RefPtr<Node> backgroundRef(background);
    // The sequence is built now but runs only after the shrink, so this reference has to keep it
    // alive in between. The other references do the same for the nodes that afterShrink touches.
    RefPtr<Sequence> flightRef(flight);
    auto afterShrink = [carrierRef, effectRef, backgroundRef, flightRef, showFigure, duration]() {
        // Only made transparent: the layer and its touch listener remain until the dialog itself
        // goes.
        if (backgroundRef) backgroundRef->setOpacity(0);
        showFigure();
        effectRef->runAction(DelayTime::create(duration));
        carrierRef->runAction(flightRef.get());
    };
    // The shrink runs on the layout and the flight on the carrier, its sibling, so hiding the
    // layout does not hide the figure.
    _csbNode->runAction(Sequence::create(EaseCircleIn::create(ScaleTo::create(duration, kShrunkScale)), Hide::create(),
                                         CallFunc::create(afterShrink)));
}

} // namespace pw
