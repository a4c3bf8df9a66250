// The pause menu's layout and buttons, the sound switch, and the resume that
// every way of closing it leads to.
#include "ui/PauseNode.h"

#include "app/AppController.h"
#include "audio/AudioManager.h"
#include "engine/actions/Actions.h"
#include "engine/render/Sprite.h"
#include "input/ButtonController.h"
#include "input/ControllerEventData.h"
#include "persistence/UserDataManager.h"
#include "ui/PiecesProgress.h"
#include "world/Universe.h"

namespace pw {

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

bool PauseNode::init()
{
    if (!MessageDialog::init()) return false;
    // A missing layout (logged by the reader) still leaves a menu that the back
    // key and the pad close, so the game can always be resumed.
    loadCsbFrame(kLayoutFile, "back", "enter", "cancel");
    wrapButton("home", [this] { onHome(); });
    wrapButton("screenshot", [this] { onCamera(); });
    wrapButton("restart", [this] { onReplay(); });
    _mute = dynamic_cast<Sprite*>(get("mute"));
    if (_mute) {
        wrapButton("mute", [this] { onMute(); });
        updateMuteView();
    }

    if (PiecesProgress* overlay = Universe::getInstance()->getPiecesProgress()) {
        overlay->stopAllActions();
        overlay->runAction(FadeIn::create(kOverlayFadeIn));
    }
    // The services facade's pause advertisement will be asked for here.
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

void PauseNode::onHome()
{
    if (_leaving) return;
    _leaving = true;
    // The UI manager's exit confirmation will sit here; until then the level is left at once.
    AppController::getInstance()->exitGame(true);
}

void PauseNode::onReplay()
{
    if (_leaving) return;
    _leaving = true;
    // The energy check and the UI manager's replay confirmation will sit here.
    AppController::getInstance()->replayGame(true);
}

void PauseNode::onCamera()
{
    setVisible(false);
    // The UI manager's screenshot and share will run here, once it exists.
}

void PauseNode::onMute()
{
    UserDataManager& user = UserDataManager::getInstance();
    const bool silent = !user.getBGMSilence();
    user.setBGMSilence(silent);
    // One switch for both: the menu has no separate effects switch.
    AudioManager::getInstance().setBGMSilence(silent);
    AudioManager::getInstance().setSESilence(silent);
    updateMuteView();
}

void PauseNode::updateMuteView()
{
    if (!_mute) return;
    // The texture cache logs a picture that is missing; the old one then stays.
    _mute->setTexture(getMutePicture(UserDataManager::getInstance().getBGMSilence()));
}

bool PauseNode::onControl(ControllerEventData* data)
{
    if (!data) return false;
    const int key = data->getKey();
    if (key != ControllerKey::Pause && key != ControllerKey::B) return false;
    return data->getType() == ControllerEventType::Pressed;
}

void PauseNode::removeSelf()
{
    // Several ways of closing may arrive before the removal at the next action step.
    if (_closing) return;
    _closing = true;
    MessageDialog::removeSelf();
    Universe* universe = Universe::getInstance();
    if (PiecesProgress* overlay = universe->getPiecesProgress()) {
        overlay->stopAllActions();
        overlay->runAction(FadeOut::create(kOverlayFadeOut));
    }
    universe->resumeGame();
}

} // namespace pw
