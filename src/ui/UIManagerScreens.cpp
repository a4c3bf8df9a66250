// The screens the UI manager opens (achievements, records, chapter pictures,
// tip videos, notices) and the screenshots it takes for sharing.
#include "ui/UIManager.h"

#include <climits>
#include <cstdio>

#include "audio/AudioManager.h"
#include "data/ChapterLevelManager.h"
#include "data/LocalizationManager.h"
#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/Layer.h"
#include "engine/core/Scene.h"
#include "engine/events/Touch.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Image.h"
#include "engine/render/Sprite.h"
#include "input/ButtonController.h"
#include "input/ControllerEventData.h"
#include "persistence/UserDataManager.h"
#include "platform/SdkManager.h"
#include "platform/ServiceSettings.h"
#include "ui/AchievementLayer.h"
#include "ui/GameVedioPlayer.h"
#include "ui/LeaderBoard.h"
#include "ui/MessageDialogOne.h"
#include "ui/ScreenShot.h"

namespace pw {
namespace {

constexpr const char* kCameraPicture = "ui/pause/camera.png";

platform::SdkManager& services()
{
    return platform::SdkManager::getInstance();
}

} // namespace

// ---- achievements and records ---------------------------------------------------------------

void UIManager::showAchievement(int chapter)
{
    AchievementLayer* layer = AchievementLayer::create();
    // The layer is used only once it is on a scene; when it was not added the method ends without
    // choosing a chapter.
    if (!addToRunningScene(layer, kDialogZOrder)) return;
    layer->changeChapterTo(chapter);
}

void UIManager::showAchievementNext()
{
    addToRunningScene(AchievementLayer::createNext(), kDialogZOrder);
}

void UIManager::showAchievementPan(int chapter, int level, Continuation then)
{
    // `then` is handed over without a move, because the branch below still has to call it when the
    // pan cannot be added.
    AchievementLayer* pan = AchievementLayer::createPan(chapter, level, then);
    if (!addToLevelLayer(pan, kDialogZOrder)) {
        // Nowhere to show it: the flow must still go on.
        if (then) then();
        return;
    }
    AudioManager::getInstance().playSE("achievement", false);
}

void UIManager::showLeaderBoard()
{
    services().putLBoard();
    LeaderBoard* board = LeaderBoard::create();
    if (!addToRunningScene(board, kDialogZOrder)) return;
    // The query is sent only when the board is on a scene, while putLBoard above goes out in
    // either case.
    services().queryForLBoardFriends(1, 0);
}

void UIManager::showAchievementList(const std::vector<std::pair<std::string, bool>>& achievements)
{
    const LocalizationManager& strings = LocalizationManager::getInstance();
    std::string lines;
    for (const auto& [name, earned] : achievements) {
        // The name becomes part of the lookup key, so "first" is looked up as "achievement_first";
        // a name without a string is shown as it stands.
        std::string title = strings.getString("achievement_" + name);
        if (title.empty()) title = name;
        if (!lines.empty()) lines += "\n";
        lines += (earned ? "\u2713 " : "\u2013 ") + title;
    }
    showNotice("achievements", lines);
}

MessageDialogOne* UIManager::showNotice(const std::string& key, const std::string& detail)
{
    MessageDialogOne* dialog = MessageDialogOne::create();
    if (!dialog) return nullptr;
    dialog->loadStrings(key);
    // An empty detail leaves the content as loadStrings set it. Otherwise the text is built anew:
    // content "Too few" with detail "30 / 50" gives two lines, and a key without a content string
    // shows the detail alone.
    if (!detail.empty()) {
        const std::string content = LocalizationManager::getInstance().getString(key + "_content");
        setTextStringFast(dialog->get("content"), content.empty() ? detail : content + "\n" + detail);
    }
    dialog->setOnEnterButton(&ModalNode::remove);
    if (!addToRunningScene(dialog, kDialogZOrder)) return nullptr;
    return dialog;
}

// ---- chapter pictures ---------------------------------------------------------------------

void UIManager::showCG(int chapter, float delay)
{
    // The picture opens in stages on one timeline: a white flash covers the screen, the picture
    // appears beneath it, the flash fades, `delay` seconds pass, and only then are the closing
    // handlers installed. With a delay of 15 that is 0.5 + 1 + 15 = 16.5 seconds after the start.
    MessageDialog* dialog = MessageDialog::create();
    if (!dialog) return;
    char file[32];
    // Chapter 3 gives "ui/CG3.csb"; the buffer holds the name for any int.
    std::snprintf(file, sizeof file, "ui/CG%d.csb", chapter);
    if (!dialog->loadCsbFrame(file, "back", "enter", "cancel")) logWarning(std::string("chapter picture ") + file + " is missing");
    const Director* director = Director::getInstance();
    const Size visible = director->getVisibleSize();
    const Size design = director->getWinSize();
    Node* layout = dialog->getCsbNode();
    if (design.width > 0.0f && design.height > 0.0f) {
        // The larger of the two ratios is taken, so that both sides are covered whatever the
        // screen's shape. For a visible 1200 x 720 and a design of 960 x 640 the ratios are 1.25
        // and 1.125, and the scale is 0.625.
        layout->setScale(0.5f * std::max(visible.width / design.width, visible.height / design.height));
    }
    // Hidden until the flash is fully white, so that the picture is not seen popping in.
    layout->setVisible(false);

    // This one layer serves twice: as the white flash at the start and, recoloured, as the fade to
    // black on closing. It starts fully transparent and lies above the dialog's other children.
    LayerColor* flash = LayerColor::create(Color4B{255, 255, 255, 0}, visible.width, visible.height);
    dialog->addChild(flash, INT_MAX);

    Sprite* camera = Sprite::create(kCameraPicture);
    if (camera) {
        camera->setAnchorPoint(Vec2{0.0f, 1.0f});
        camera->setPosition(Vec2{0.0f, visible.height});
        camera->setOpacity(0);
        dialog->addChild(camera, 1);
        if (ButtonController* button = ButtonController::create(camera, true)) {
            button->setPressedCallback([this, dialog](Node* target) { takeShotOf(dialog, target); });
        }
        dialog->addFocusButton(camera, [this, dialog, camera] { takeShotOf(dialog, camera); });
    }

    // The handlers stay empty through the flash and the delay; allowClosing installs the real
    // ones.
    dialog->setAllCallbacks(nullptr);
    // `close` is copied into several handlers, so the flag has to be shared: a plain bool would be
    // separate in each copy, and a key and a touch could each start a fade.
    auto closing = std::make_shared<bool>(false);
    RefPtr<LayerColor> flashRef(flash);
    auto close = [dialog, flashRef, closing]() {
        // The answer is false here and below because a handler's true closes the dialog at once,
        // which would cut off the fade; the dialog is removed by the action at the fade's end.
        if (*closing) return false;
        *closing = true;
        flashRef->stopAllActions();
        // The flash has already faded out when this can run, so the change from white to black is
        // not seen.
        flashRef->setColor(Color3B{0, 0, 0});
        flashRef->runAction(Sequence::create(FadeIn::create(1.0f), CallFunc::create([dialog] { dialog->removeSelf(); })));
        return false;
    };
    RefPtr<Node> cameraRef(camera);
    auto allowClosing = [this, dialog, close, cameraRef]() {
        dialog->setAllCallbacksOnKeyDown(close);
        // The camera has the keys' focus: A or Enter takes the picture, any other key closes.
        dialog->setOnControlEventWithControlData([this, dialog, close, cameraRef](ControllerEventData* data) {
            // Releases are ignored, so letting go of a key held since before the picture opened
            // does not close it.
            if (!data || data->getType() != ControllerEventType::Pressed) return false;
            const int key = data->getKey();
            // Without a camera sprite, or while it is hidden, A and Enter close the picture like
            // other keys.
            if (cameraRef && cameraRef->isVisible() && (key == ControllerKey::A || key == ControllerKey::Enter)) {
                takeShotOf(dialog, cameraRef.get());
                return false;
            }
            return close();
        });
        dialog->setOnTouchEventWithTouch([dialog, close, cameraRef](Touch* touch) {
            if (cameraRef && touch) {
                // The camera's bounding box is in the coordinates of its parent, the dialog, so
                // the touch is converted to that space before the test. A touch inside the box
                // must not also close the picture.
                const Vec2 at = dialog->convertToNodeSpace(touch->getLocation());
                if (cameraRef->getBoundingBox().containsPoint(at)) return false;
            }
            return close();
        });
        // The camera was at opacity 0 until now; 128 of 255 leaves it about half transparent over
        // the picture.
        if (cameraRef) cameraRef->runAction(FadeTo::create(0.5f, 128));
    };
    RefPtr<Node> layoutRef(layout);
    flash->runAction(Sequence::create(FadeIn::create(0.5f), CallFunc::create([layoutRef] { layoutRef->setVisible(true); }),
                                      FadeOut::create(1.0f), DelayTime::create(delay), CallFunc::create(allowClosing)));
    // With the dialog as parent, the subtitle leaves together with the picture.
    showSubtitle("cg" + std::to_string(chapter), dialog);
    addToRunningScene(dialog, INT_MAX);
}

void UIManager::takeShotOf(MessageDialog* dialog, Node* camera)
{
    // The button stays out of its own picture, and comes back when it is taken.
    camera->setVisible(false);
    setShotNodes({RefPtr<Node>(dialog)}, Vec2{0.0f, 0.0f}, Director::getInstance()->getVisibleSize());
    // The reference keeps the camera alive for the callback, which also shows it again when the
    // image is null.
    RefPtr<Node> shown(camera);
    nodesShotAndShare([shown](Image*, const std::string&) { shown->setVisible(true); });
}

// ---- tip videos -------------------------------------------------------------------------------

std::string UIManager::getCurrentTipsVideoURL()
{
    const std::string& endpoint = platform::ServiceSettings::get().getVideoEndpoint();
    if (endpoint.empty()) return {};
    const ChapterLevelManager& levels = ChapterLevelManager::getInstance();
    char name[48];
    // Chapter 2, level 3, section 1 gives "2_3_1.mp4". No separator is put in between, so the
    // endpoint has to end with its own slash.
    std::snprintf(name, sizeof name, "%d_%d_%d.mp4", levels.getCurrentChapter(), levels.getCurrentLevel(),
                  levels.getCurrentSection());
    return endpoint + name;
}

void UIManager::showGameVideo(const std::string& url)
{
    GameVedioPlayer* player = GameVedioPlayer::create();
    if (!player) return;
    player->setOnCloseButton([this] {
        // Watched after a death: the level goes on from its save, free of charge.
        if (_game->isLevelEnded()) {
            _game->recoverGame();
            // canRecoverFree compares this count with kFreeRecoveries, so one less is worth one
            // more free recovery: a count of 3 would have to be paid for, a count of 2 would not.
            UserDataManager::getInstance().addCurrentRecoverTimes(-1);
        }
        return true;
    });
    player->playURLVideo(url);
    addToLevelLayer(player, kVideoZOrder);
}

void UIManager::showCurrentTipsVideo()
{
    showGameVideo(getCurrentTipsVideoURL());
}

// ---- screenshots ------------------------------------------------------------------------------

void UIManager::setShotNodes(std::vector<RefPtr<Node>> nodes, const Vec2& origin, const Size& size)
{
    // The nodes stay referenced after a shot, until another list replaces them.
    _shotNodes = std::move(nodes);
    _shotOrigin = origin;
    _shotSize = size;
}

void UIManager::capture(CaptureHandler then)
{
    if (_shotNodes.empty() || _shotSize.width < 0.001f || _shotSize.height < 0.001f) return;
    std::vector<Node*> nodes;
    for (const RefPtr<Node>& node : _shotNodes) nodes.push_back(node.get());
    // The image is a local of this call: the handler gets a pointer that ends with it, and must
    // copy whatever it wants to keep.
    Image image = ScreenShot::capture(nodes, Rect{_shotOrigin, _shotSize}, _shotSize);
    // Without a picture (no screen to draw on) the handler still hears of it.
    if (then) then(image.isEmpty() ? nullptr : &image);
}

void UIManager::nodesShotAndShare(ShareHandler then)
{
    capture([then = std::move(then)](Image* image) {
        // The path is empty both when there is no image and when saving failed; nothing is shared
        // then, but the handler is still called.
        const std::string path = image ? ScreenShot::save(*image) : std::string();
        if (!path.empty()) services().ShareLocalImage(path);
        if (then) then(image, path);
    });
}

void UIManager::screenShotAndShare(ShareHandler then)
{
    const Director* director = Director::getInstance();
    std::vector<RefPtr<Node>> nodes;
    if (Scene* scene = getRunningScene()) nodes.emplace_back(scene);
    // The area begins at the visible origin, which need not be 0, 0 when the design is larger than
    // what the screen shows.
    setShotNodes(std::move(nodes), director->getVisibleOrigin(), director->getVisibleSize());
    nodesShotAndShare(std::move(then));
}

} // namespace pw
