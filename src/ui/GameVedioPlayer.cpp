/*
 * Builds a modal panel with a message and a close picture, hands the video's address to the
 * platform's opener and turns its answer into the message shown. The picture and the keys both end
 * in the same close reaction. Each player stays in a shared static list from constructor to
 * destructor, and the static background and foreground calls go through that list.
 */
#include "ui/GameVedioPlayer.h"

#include <algorithm>

#include "data/LocalizationManager.h"
#include "engine/core/Director.h"
#include "engine/core/Layer.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Label.h"
#include "input/ButtonController.h"
#include "input/ControllerEventData.h"
#include "platform/UrlOpener.h"
#include "ui/SelectionController.h"

namespace pw {

std::vector<GameVedioPlayer*> GameVedioPlayer::s_players;

namespace {

constexpr float kPanelFraction = 0.8f;
constexpr float kCloseScale = 1.2f;
constexpr float kCloseSizeFactor = 1.5f;
constexpr float kMessageFontSize = 30.0f;

} // namespace

GameVedioPlayer* GameVedioPlayer::create()
{
    auto* player = new GameVedioPlayer();
    if (player->init()) {
        player->autorelease();
        return player;
    }
    delete player;
    return nullptr;
}

GameVedioPlayer::GameVedioPlayer()
{
    // Joining in the constructor pairs with the destructor, so a player whose init fails also
    // leaves the list when create deletes it.
    s_players.push_back(this);
}

GameVedioPlayer::~GameVedioPlayer()
{
    std::erase(s_players, this);
}

bool GameVedioPlayer::init()
{
    if (!ModalNode::init()) return false;
    const Director* director = Director::getInstance();
    const Size visible = director->getVisibleSize();
    const Size design = director->getWinSize();
    // The smaller ratio keeps the panel inside the visible area. With 960 by 640 visible and a
    // 1920 by 1080 design, the ratios are 0.5 and about 0.59, so the panel is 768 by 432. A design
    // size of zero would divide by zero, hence the fallback to 1.
    const float fit = design.width > 0.0f && design.height > 0.0f
                          ? std::min(visible.width / design.width, visible.height / design.height)
                          : 1.0f;
    const Size panelSize{design.width * kPanelFraction * fit, design.height * kPanelFraction * fit};
    if (Node* background = getSwallowDrakBackGround()) background->setOpacity(kBackgroundOpacity);

    LayerColor* panel = LayerColor::create(Color4B{24, 24, 28, 235}, panelSize.width, panelSize.height);
    panel->setAnchorPoint(Vec2{0.5f, 0.5f});
    panel->setPosition(Vec2{visible.width * 0.5f, visible.height * 0.5f});
    addChild(panel, 1, std::string("WebView"));

    _message = Label::createWithSystemFont("", LocalizationManager::getInstance().getLocalizedFontName(),
                                           kMessageFontSize);
    _message->setMaxLineWidth(panelSize.width * 0.85f);
    _message->setAlignment(TextHAlignment::CENTER);
    _message->setPosition(Vec2{visible.width * 0.5f, visible.height * 0.5f});
    addChild(_message, 2);

    // Without the picture there is neither button nor focus, but onControl still closes the
    // player.
    if (Sprite* close = Sprite::create(kClosePicture)) {
        close->setScale(kCloseScale);
        close->setAnchorPoint(Vec2{0.0f, 1.0f});
        // The panel is centred, so this is its top right corner; with a top left anchor the
        // picture stands just to the right of the panel.
        close->setPosition(Vec2{(visible.width + panelSize.width) * 0.5f, (visible.height + panelSize.height) * 0.5f});
        if (ButtonController* button = ButtonController::create(close, true)) {
            button->setSizeFactor(Size{kCloseSizeFactor, kCloseSizeFactor});
            button->setPressedCallback([this](Node*) { onReact(ReactCode::Close); });
        }
        addChild(close, 10, std::string("close"));
        // Shown on its only button, so the keys' way out is plain to see.
        if (SelectionController* focus = SelectionController::create(this, SelectionController::Both)) {
            focus->setListening(false);
            focus->addSelection(close);
            focus->changeCurrentTo(0);
        }
    }
    return true;
}

bool GameVedioPlayer::onControl(ControllerEventData* data)
{
    if (!data || data->getType() != ControllerEventType::Pressed) return false;
    const int key = data->getKey();
    if (key == ControllerKey::A || key == ControllerKey::Enter || key == ControllerKey::B) onReact(ReactCode::Close);
    return false;
}

void GameVedioPlayer::showMessage(const std::string& key)
{
    if (!_message) return;
    std::string text = LocalizationManager::getInstance().getString(key);
    // The address follows the message whenever one is set, so callers must set or clear _videoUrl
    // before they call this.
    if (!_videoUrl.empty()) text += "\n" + _videoUrl;
    _message->setString(text);
}

std::string GameVedioPlayer::getMessage() const
{
    return _message ? _message->getString() : std::string();
}

void GameVedioPlayer::playURLVideo(const std::string& url)
{
    _videoUrl = url;
    if (url.empty()) {
        showMessage("video_missing");
        return;
    }
    showMessage("video_opening");
    // The token dies with the player, so an expired weak pointer tells the callback not to touch
    // `this`.
    std::weak_ptr<int> alive = _lifeToken;
    platform::UrlOpener::get().open(url, [this, alive](bool opened) {
        if (alive.expired()) return;
        showMessage(opened ? "video_opened" : "video_failed");
    });
}

void GameVedioPlayer::stop()
{
    // Cleared first, or the message would still carry the old address.
    _videoUrl.clear();
    showMessage("video_missing");
}

void GameVedioPlayer::enterBackground()
{
    // The loop runs over a copy, so a change to the list during a pause does not break the
    // iteration.
    for (GameVedioPlayer* player : std::vector<GameVedioPlayer*>(s_players)) player->pause();
}

void GameVedioPlayer::enterForeground()
{
    for (GameVedioPlayer* player : std::vector<GameVedioPlayer*>(s_players)) player->resume();
}

} // namespace pw
