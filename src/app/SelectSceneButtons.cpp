// The selection screen's buttons: the text buttons under the strip, the small
// ones in the corner, the screens they open, the exit question, and the keys'
// focus that goes from the strip down to the one row and up to the other.
#include "app/SelectScene.h"

#include <string>
#include <vector>

#include "data/LocalizationManager.h"
#include "engine/base/Log.h"
#include "engine/render/Sprite.h"
#include "engine/ui/LayoutReader.h"
#include "engine/ui/Text.h"
#include "input/ButtonController.h"
#include "input/ControllerEventData.h"
#include "platform/SdkManager.h"
#include "ui/SelectionController.h"
#include "ui/UIManager.h"

namespace pw {

namespace {

constexpr const char* kLayoutFile = "ui/select_scene.csb";

void openAchievements() { UIManager::getInstance().showAchievement(0); }
void openSkinShop() { UIManager::getInstance().showSkinShop(); }
void openPlatformAchievements() { platform::SdkManager::getInstance().ShowAchievements(); }
void openLeaderboard() { UIManager::getInstance().showLeaderBoard(); }
void openMoreApps() { platform::SdkManager::getInstance().showMoreApp(); }

} // namespace

void SelectScene::initCsbNode()
{
    _csb = LayoutReader::createNode(kLayoutFile);
    if (!_csb) {
        logWarning(std::string("select: layout ") + kLayoutFile + " missing, the screen shows the cards only");
        _csb = Node::create();
    }
    addChild(_csb, 0, "csb");
    // The keys reach the buttons too: down to those under the strip, up to the
    // corner's. Each row's focus shows only while the row has it.
    _bottomFocus = SelectionController::create(_csb, SelectionController::Horizontal);
    _cornerFocus = SelectionController::create(_csb, SelectionController::Horizontal);
    for (SelectionController* focus : {_bottomFocus, _cornerFocus}) {
        focus->setListening(false);
        focus->setVisible(false);
    }
    // A button that leads nowhere is not shown.
    initTextButton("btn1", openAchievements);
    initTextButton("btn2", openSkinShop);
    initTextButton("btn3", nullptr);
    initTextButton("btn4", nullptr);

    if (Node* rt = _csb->getChildByName("rt")) {
        initRightTopButton(rt->getChildByName("achi"), openPlatformAchievements);
        initRightTopButton(rt->getChildByName("leaderboard"), openLeaderboard);
        initRightTopButton(rt->getChildByName("more_app"), openMoreApps);
        initRightTopButton(rt->getChildByName("key"), nullptr);
        initRightTopButton(rt->getChildByName("limbrake"), nullptr);
        initRightTopButton(rt->getChildByName("wx"), nullptr);
        orderCornerFocus();
    }
    if (Node* chapterLevel = _csb->getChildByName("chapterlevel")) {
        _chapterSprite = chapterLevel->getChildByName<Sprite>("chapter");
        static constexpr const char* kDotNames[] = {"1", "2", "3", "4", "5", "6", "7", "8"};
        for (std::size_t i = 0; i < _dots.size(); ++i) _dots[i] = chapterLevel->getChildByName(kDotNames[i]);
    }
}

void SelectScene::initTextButton(const char* name, void (*handler)())
{
    auto* text = _csb->getChildByName<Text>(name);
    if (!text) return;
    if (!handler) {
        text->setVisible(false);
        return;
    }
    LocalizationManager& strings = LocalizationManager::getInstance();
    text->setString(strings.getString(std::string("select_scene_") + name));
    if (!strings.getLocalizedFontName().empty()) text->setFontName(strings.getLocalizedFontName());
    ButtonController* button = ButtonController::create(text, true);
    if (!button) return;
    button->setSizeFactor(Size{1.0f, 3.0f});
    button->setReleasedCallback([this, handler](Node*) {
        setState(Idle);
        handler();
    });
    _bottomFocus->addSelection(text, {}, {}, [this, handler](Node*) {
        setState(Idle);
        handler();
    });
}

void SelectScene::initRightTopButton(Node* node, void (*handler)())
{
    if (!node) return;
    if (!handler) {
        node->setVisible(false);
        return;
    }
    node->setPosition(Vec2{-60.0f - 100.0f * static_cast<float>(_rightTopCount), -50.0f});
    ++_rightTopCount;
    ButtonController* button = ButtonController::create(node, true);
    if (!button) return;
    button->setSizeFactor(Size{1.3f, 1.3f});
    button->setReleasedCallback([this, handler](Node*) {
        setState(Idle);
        handler();
    });
    // Laid out from the right edge leftwards: the focus's order is put left to right afterwards.
    _cornerFocus->addSelection(node, {}, {}, [this, handler](Node*) {
        setState(Idle);
        handler();
    });
}

void SelectScene::orderCornerFocus()
{
    std::vector<RefPtr<SelectionInfo>> entries;
    for (int i = _cornerFocus->getSelectionCount() - 1; i >= 0; --i) entries.emplace_back(_cornerFocus->getSelection(i));
    while (_cornerFocus->getSelectionCount() > 0) _cornerFocus->eraseSelection(0);
    for (const RefPtr<SelectionInfo>& entry : entries) _cornerFocus->addSelection(entry.get());
}

void SelectScene::askToExit()
{
    // The platform's own exit dialog, else the game's confirmation.
    platform::SdkManager::getInstance().showExitDialog();
}

void SelectScene::setFocusRow(int row)
{
    SelectionController* focus = row == BottomRow ? _bottomFocus : row == CornerRow ? _cornerFocus : nullptr;
    if (row != StripRow && (!focus || focus->getSelectionCount() == 0)) return;
    _focusRow = row;
    for (SelectionController* each : {_bottomFocus, _cornerFocus}) {
        if (each) each->setVisible(each == focus);
    }
    if (focus) {
        if (focus->getCurrentIndex() < 0) focus->changeCurrentTo(0);
        // The buttons are laid out after the focus was made: fit the frame now.
        focus->refreshFocus();
    }
    _controllingLeft = false;
    _controllingRight = false;
}

bool SelectScene::feedFocusRow(const ControllerEventData& data)
{
    if (_focusRow == StripRow) return false;
    const bool pressed = data.getType() == ControllerEventType::Pressed;
    const int key = data.getKey();
    // Away from the strip, down or up goes back to it, and so does B.
    if (pressed && (key == ControllerKey::B || (key == ControllerKey::Up && _focusRow == BottomRow) ||
                    (key == ControllerKey::Down && _focusRow == CornerRow))) {
        setFocusRow(StripRow);
        return true;
    }
    SelectionController* focus = _focusRow == BottomRow ? _bottomFocus : _cornerFocus;
    if (focus) focus->onControl(data);
    // The row keeps every other key from the strip.
    return key != ControllerKey::Y;
}

} // namespace pw
