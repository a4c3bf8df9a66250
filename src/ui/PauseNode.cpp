// The pause menu's layout and buttons, the keyboard and pad focus over them,
// the screenshot, the sound and flip switches, and the resume that every way
// of closing it leads to.
#include "ui/PauseNode.h"

#include <filesystem>

#include "audio/AudioManager.h"
#include "data/LocalizationManager.h"
#include "engine/actions/Actions.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Text.h"
#include "input/ButtonController.h"
#include "input/ControllerEventData.h"
#include "persistence/UserDataManager.h"
#include "platform/SdkManager.h"
#include "ui/PiecesProgress.h"
#include "ui/ScreenShot.h"
#include "ui/SelectionController.h"
#include "ui/UIManager.h"
#include "ui/WidgetText.h"

namespace pw {

namespace {

constexpr const char* kResumeButton = "back";

UIGameSeam& game()
{
    return UIManager::getInstance().getGameSeam();
}

std::string localized(const std::string& key)
{
    return LocalizationManager::getInstance().getString(key);
}

// The one switch covers music and effects: it shows silence when either is
// off (a file from before both were kept may hold only the music's flag).
bool isSilent()
{
    const UserDataManager& user = UserDataManager::getInstance();
    return user.getBGMSilence() || user.getSESilence();
}

} // namespace

PauseNode* PauseNode::create()
{
    auto* node = new PauseNode();
    if (node->init()) {
        node->autorelease();
        return node;
    }
    delete node;
    return nullptr;
}

std::string PauseNode::getMutePicture(bool silent)
{
    return std::string("ui/pause/mute_") + (silent ? "yes" : "no") + ".png";
}

std::string PauseNode::getMotionPicture(bool reduced)
{
    return std::string("ui/pause/motion_") + (reduced ? "fade" : "turn") + ".png";
}

bool PauseNode::init()
{
    if (!MessageDialog::init()) return false;
    // A missing layout (logged by the reader) still leaves a menu that the back
    // key and the pad close, so the game can always be resumed.
    loadCsbFrame(kLayoutFile, kResumeButton, "enter", "cancel");
    _focus = SelectionController::create(getCsbNode(), SelectionController::Both);
    // The menu takes every key before anything else hears it, and hands the
    // focus its share (onControl).
    _focus->setListening(false);
    wrapButton("home", [this] { onHome(); });
    wrapButton("screenshot", [this] { onCamera(); });
    wrapButton("restart", [this] { onReplay(); });
    _mute = dynamic_cast<Sprite*>(get("mute"));
    if (_mute) {
        wrapButton("mute", [this] { onMute(); });
        updateMuteView();
    }
    _motion = dynamic_cast<Sprite*>(get("motion"));
    if (_motion) {
        wrapButton("motion", [this] { onMotion(); });
        updateMotionView();
    }

    // Left to right as the layout sets them out; resume has the focus first.
    addFocus("home", [this] { onHome(); }, [] { return localized("pause_home"); });
    addFocus("restart", [this] { onReplay(); }, [] { return localized("pause_restart"); });
    addFocus(kResumeButton, [this] { onReact(ReactCode::Close); }, [] { return localized("pause_resume"); });
    addFocus("screenshot", [this] { onCamera(); }, [] { return localized("pause_screenshot"); });
    if (_mute) {
        addFocus("mute", [this] { onMute(); },
                 [] { return localized(isSilent() ? "pause_sound_off" : "pause_sound_on"); });
    }
    if (_motion) {
        addFocus("motion", [this] { onMotion(); }, [] {
            return localized(game().isReducedMotionChosen() ? "pause_motion_fade" : "pause_motion_turn");
        });
    }
    for (int i = 0; i < _focus->getSelectionCount(); ++i) {
        if (_focus->getSelection(i)->getTarget() == get(kResumeButton)) _focus->changeCurrentTo(i);
    }

    if (PiecesProgress* overlay = game().getLevelPiecesProgress()) {
        overlay->stopAllActions();
        overlay->runAction(FadeIn::create(kOverlayFadeIn));
    }
    platform::SdkManager::getInstance().ShowAdMobOnFree();
    return true;
}

void PauseNode::wrapButton(const std::string& name, std::function<void()> onClick)
{
    Node* target = get(name);
    if (!target) return;
    ButtonController* button = ButtonController::create(target, true);
    if (!button) return;
    // The button is inside this menu, so the menu outlives every click.
    button->setReleasedCallback([onClick = std::move(onClick)](Node*) { onClick(); });
}

void PauseNode::addFocus(const std::string& name, std::function<void()> onPick, std::function<std::string()> caption)
{
    Node* target = get(name);
    if (!target || !_focus) return;
    const std::size_t index = _captions.size();
    _captions.push_back(std::move(caption));
    _focus->addSelection(
        target, [this, index](Node*) { setCaption(_captions[index]()); }, {},
        [onPick = std::move(onPick)](Node*) { onPick(); });
}

std::string PauseNode::getFocusedName() const
{
    SelectionInfo* info = _focus ? _focus->getSelection(_focus->getCurrentIndex()) : nullptr;
    return info && info->getTarget() ? info->getTarget()->getName() : std::string();
}

std::string PauseNode::getCaption() const
{
    auto* caption = dynamic_cast<Text*>(get("caption"));
    return caption ? caption->getString() : std::string();
}

void PauseNode::setCaption(const std::string& text)
{
    WidgetText::setTextStringFast(get("caption"), text);
}

void PauseNode::showFocusedCaption()
{
    const int current = _focus ? _focus->getCurrentIndex() : -1;
    if (current >= 0 && current < static_cast<int>(_captions.size())) setCaption(_captions[current]());
}

void PauseNode::onHome()
{
    // Asked first: a level in progress is not left on one press.
    UIManager::getInstance().checkExitGame();
}

void PauseNode::onReplay()
{
    // Past a check point (or a first section) the recovery offer comes
    // instead; otherwise a confirmation, then the level starts again.
    UIManager::getInstance().checkEnergy([] {
        UIManager& ui = UIManager::getInstance();
        if (ui.canReplay()) ui.checkReplay();
    });
}

void PauseNode::onCamera()
{
    // The level as it stands, without this menu, which is back at once; the
    // caption says where the picture went.
    const std::string path = ScreenShot::saveRunningScene({this});
    if (path.empty()) {
        setCaption(localized("pause_screenshot_failed"));
        return;
    }
    setCaption(localized("pause_screenshot_saved") + ScreenShot::kFolder +
               std::filesystem::path(path).filename().string());
}

void PauseNode::onMute()
{
    UserDataManager& user = UserDataManager::getInstance();
    const bool silent = !isSilent();
    // Both flags are kept, so the effects stay as silent as the music after a restart.
    user.setBGMSilence(silent);
    user.setSESilence(silent);
    AudioManager::getInstance().setBGMSilence(silent);
    AudioManager::getInstance().setSESilence(silent);
    updateMuteView();
    showFocusedCaption();
}

void PauseNode::onMotion()
{
    game().chooseReducedMotion(!game().isReducedMotionChosen());
    updateMotionView();
    showFocusedCaption();
}

void PauseNode::updateMuteView()
{
    if (!_mute) return;
    // The texture cache logs a picture that is missing; the old one then stays.
    _mute->setTexture(getMutePicture(isSilent()));
}

void PauseNode::updateMotionView()
{
    if (_motion) _motion->setTexture(getMotionPicture(game().isReducedMotionChosen()));
}

bool PauseNode::onControl(ControllerEventData* data)
{
    if (!data) return false;
    const int key = data->getKey();
    if (key == ControllerKey::Pause || key == ControllerKey::B) return data->getType() == ControllerEventType::Pressed;
    if (_focus) _focus->onControl(*data);
    return false;
}

void PauseNode::removeSelf()
{
    // Several ways of closing may arrive before the removal at the next action step.
    if (_closing) return;
    _closing = true;
    MessageDialog::removeSelf();
    if (PiecesProgress* overlay = game().getLevelPiecesProgress()) {
        overlay->stopAllActions();
        overlay->runAction(FadeOut::create(kOverlayFadeOut));
    }
    game().resumeLevel();
}

} // namespace pw
