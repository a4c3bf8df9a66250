// Text into widgets, the counters, subtitles, fades, the spinner, the
// letterbox clipping and the pause menu.
#include "ui/UIManager.h"

#include <climits>

#include "data/DataManager.h"
#include "data/LocalizationManager.h"
#include "data/StringUtilsEX.h"
#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/Layer.h"
#include "engine/core/Scene.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/ClippingNode.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Label.h"
#include "engine/ui/Text.h"
#include "persistence/UserDataManager.h"
#include "platform/SdkManager.h"
#include "ui/LeaderBoard.h"
#include "ui/MessageDialog.h"
#include "ui/PauseNode.h"
#include "ui/WidgetText.h"

namespace pw {

// The skin whose figure walks in the skin shop, or -1 for none. It is static, so it outlives any
// one shop.
int UIManager::s_previewIndex = -1;

namespace {

constexpr float kSubtitleFontSize = 28.0f;
// Fades the first subtitle line in and out in place of that line's own "duration".
constexpr float kFirstLineFade = 1.5f;
constexpr float kSaveLabelFontSize = 48.0f;
constexpr const char* kSpinnerPicture = "ui/achievement/4.png";
constexpr int kSpinnerBlades = 3;

// Visible width over design width: 1920 visible on a 960 design gives 2, which turns a 28 point
// subtitle into 56. A design width of zero gives 1 and avoids the division.
float designScale()
{
    const Director* director = Director::getInstance();
    const float design = director->getWinSize().width;
    return design > 0.0f ? director->getVisibleSize().width / design : 1.0f;
}

// A missing key or a value of another type gives the fallback, so catalogue lines may leave fields
// out. The line has to be an object, which showSubtitle checks before it calls.
float numberOf(const Json::Value& line, const char* key, float fallback)
{
    const Json::Value& value = line[key];
    return value.isNumeric() ? value.asFloat() : fallback;
}

std::string textOf(const Json::Value& line, const char* key)
{
    const Json::Value& value = line[key];
    return value.isString() ? value.asString() : std::string();
}

std::string currentFont()
{
    return LocalizationManager::getInstance().getLocalizedFontName();
}

} // namespace

UIManager& UIManager::getInstance()
{
    // Never destroyed: views and dialogs may leave their scenes at exit. Saved
    // screenshots therefore stay where the player was told they are.
    static UIManager* instance = new UIManager();
    return *instance;
}

UIManager::UIManager()
{
    // The facade's boards reach the leaderboard screen's store of them.
    platform::SdkManager::getInstance().setLeaderboardHandler(LeaderBoard::getBoardCallback());
}

float UIManager::getCGDelay(int chapter)
{
    if (chapter == 3) return 15.0f;
    if (chapter == 4) return 110.0f;
    return 10.0f;
}

Scene* UIManager::getRunningScene()
{
    return Director::getInstance()->getRunningScene();
}

// False means the node was attached to nothing, either because it is null or because no scene is
// running.
bool UIManager::addToRunningScene(Node* node, int zOrder)
{
    Scene* scene = getRunningScene();
    if (!node || !scene) return false;
    scene->addChild(node, zOrder);
    return true;
}

bool UIManager::addToLevelLayer(Node* node, int zOrder) const
{
    if (!node) return false;
    // The default game seam has no layer, so outside a level the node lands in the running scene
    // instead.
    if (Node* layer = _game->getLevelUILayer()) {
        layer->addChild(node, zOrder);
        return true;
    }
    return addToRunningScene(node, zOrder);
}

// ---- text ---------------------------------------------------------------------------------

void UIManager::setTextStringFast(Node* node, const std::string& text)
{
    WidgetText::setTextStringFast(node, text);
}

// Picks the way to set text by the node's real type. Null and nodes that are neither Text nor
// Label fall through both casts and are left alone.
void UIManager::setTextStringSafe(Node* node, const std::string& text)
{
    if (dynamic_cast<Text*>(node)) {
        setTextStringFast(node, text);
    } else if (auto* label = dynamic_cast<Label*>(node)) {
        label->setString(text);
    }
}

void UIManager::setNodeStringFast(Node* node, const std::string& text)
{
    WidgetText::setNodeStringFast(node, text);
}

// The text goes to the node's child named "text", not to the node itself.
void UIManager::setNodeStringSafe(Node* node, const std::string& text)
{
    if (node) setTextStringSafe(node->getChildByName("text"), text);
}

void UIManager::setViewStringFast(Node* node, const std::string& text)
{
    WidgetText::setViewStringFast(node, text);
}

// An empty text hides the whole node and a later non-empty one shows it again, so callers need not
// manage its visibility.
void UIManager::setViewStringSafe(Node* node, const std::string& text)
{
    if (!node) return;
    node->setVisible(!text.empty());
    setNodeStringSafe(node, text);
}

// ---- counters -----------------------------------------------------------------------------

namespace {

// A counter view hooks itself in and out as it enters and leaves a running scene.
void hookCounter(Node* node, std::function<void(Node*)> enter, std::function<void(Node*)> leave)
{
    if (!node) return;
    // The node owns its hooks, so they never outlive it.
    node->setOnEnterCallback([node, enter] { enter(node); });
    // The hooks capture the node as a plain pointer. A counted reference inside the node's own
    // callback would form a cycle and keep the node alive for good.
    node->setOnExitCallback([node, leave] { leave(node); });
    // A node that is already running has its enter event behind it, so it is registered at once
    // instead of waiting for the next one.
    if (node->isRunning()) enter(node);
}

// Setting the value on registration lets a view that was off the scene catch up with changes it
// missed. Nodes that are not Text are not taken in, so showCount can use the fast setter on the
// whole list.
void addCounter(std::vector<RefPtr<Node>>& views, Node* node, int value)
{
    if (!dynamic_cast<Text*>(node)) return;
    UIManager::setTextStringFast(node, std::to_string(value));
    views.emplace_back(node);
}

// Removes each copy of the node, so one that was registered twice is gone after a single call.
// This also releases the list's reference to it.
void dropCounter(std::vector<RefPtr<Node>>& views, Node* node)
{
    std::erase_if(views, [node](const RefPtr<Node>& view) { return view.get() == node; });
}

void showCount(const std::vector<RefPtr<Node>>& views, int value)
{
    for (const RefPtr<Node>& view : views) UIManager::setTextStringFast(view.get(), std::to_string(value));
}

} // namespace

// The node may be set up before it is in a scene. It is listed only while running, and leaving the
// scene drops it from the list.
void UIManager::setAsCoinsView(Node* node)
{
    hookCounter(node, [this](Node* n) { registerCoinsView(n); }, [this](Node* n) { unregisterCoinsView(n); });
}

void UIManager::registerCoinsView(Node* node)
{
    addCounter(_coinsViews, node, UserDataManager::getInstance().getCoins());
}

void UIManager::unregisterCoinsView(Node* node)
{
    dropCounter(_coinsViews, node);
}

// Only shows the number it is given. The stored count is neither read nor changed here, so the
// caller has to pass the current one.
void UIManager::updateCoinsView(int coins)
{
    showCount(_coinsViews, coins);
}

// Works as the coins view does, with a list of its own and the stored energy as the starting
// value.
void UIManager::setAsEneryView(Node* node)
{
    hookCounter(node, [this](Node* n) { registerEneryView(n); }, [this](Node* n) { unregisterEneryView(n); });
}

void UIManager::registerEneryView(Node* node)
{
    addCounter(_energyViews, node, UserDataManager::getInstance().getEnergy());
}

void UIManager::unregisterEneryView(Node* node)
{
    dropCounter(_energyViews, node);
}

void UIManager::updateEneryView(int energy)
{
    showCount(_energyViews, energy);
}

// ---- subtitles ------------------------------------------------------------------------------

void UIManager::showSubtitle(const std::string& name)
{
    // Outside a level the layer is null and the other overload returns without showing anything.
    showSubtitle(name, _game->getLevelUILayer());
}

// All lines are built at once and each gets its own timed action, counted from this call. No line
// waits for another's action to finish; `start` carries the offset that puts them in order.
void UIManager::showSubtitle(const std::string& name, Node* parent)
{
    if (name.empty() || !parent) return;
    const Json::Value& lines = DataManager::getInstance()->getSubtitle(name);
    if (!lines.isArray() || lines.empty()) {
        logInfo("subtitle \"" + name + "\" is not in the catalogue; nothing shown");
        return;
    }
    const float scale = designScale();
    const Size visible = Director::getInstance()->getVisibleSize();
    Node* container = Node::create();
    container->setPosition(Vec2{visible.width * 0.5f, visible.height * 0.5f});
    parent->addChild(container, kSubtitleZOrder);

    const float fontSize = kSubtitleFontSize * scale;
    const LocalizationManager& strings = LocalizationManager::getInstance();
    float start = 0.0f;
    for (Json::ArrayIndex i = 0; i < lines.size(); ++i) {
        const Json::Value& line = lines[i];
        // A skipped line adds nothing to `start`, so it leaves no gap in the timing. It still uses
        // up its index, and index 0 is the one treated as the first line.
        if (!line.isObject() || line.empty()) continue;
        const std::string fileName = textOf(line, "fileName");
        const float delay = numberOf(line, "delay", 0.0f);
        const float show = numberOf(line, "show", 0.0f);
        const float duration = numberOf(line, "duration", 0.0f);
        const Vec2 movement = StringUtilsEX::Vec2FromString(textOf(line, "movement"));

        Node* piece = nullptr;
        // "fileName" serves two purposes: the path of a picture if such a file exists, otherwise
        // the key of a localized text. A picture that fails to load also ends up as text.
        if (!fileName.empty() && FileUtils::getInstance().isFileExist(fileName)) {
            piece = Sprite::create(fileName);
            if (piece) piece->setScale(scale);
        }
        if (!piece) {
            Label* label = Label::createWithSystemFont(strings.getString(fileName), currentFont(), fontSize);
            label->setMaxLineWidth(scale * numberOf(line, "width", 0.0f));
            if (numberOf(line, "black", 0.0f) != 0.0f) label->setTextColor(Color4B{0, 0, 0, 255});
            // One line is centred; wrapped lines keep their own alignment.
            if (label->getContentSize().height < 2.0f * fontSize) label->setAlignment(TextHAlignment::CENTER);
            piece = label;
        }
        piece->setVisible(false);
        piece->setAnchorPoint(StringUtilsEX::Vec2FromString(textOf(line, "anchor")));
        // On a screen 1000 wide, a fraction of 0.25 gives 250 - 500 = -250 from the container at
        // the centre.
        const Vec2 at = StringUtilsEX::Vec2FromString(textOf(line, "position"));
        // The container sits at the centre; positions are fractions of the screen.
        piece->setPosition(Vec2{visible.width * at.x - visible.width * 0.5f, visible.height * at.y - visible.height * 0.5f});
        // FadeIn raises the opacity from here, so the piece must start fully transparent or it
        // would pop up when Show runs.
        piece->setOpacity(0);
        container->addChild(piece);

        FiniteTimeAction* entrance = nullptr;
        FiniteTimeAction* leave = nullptr;
        if (i == 0) {
            entrance = FadeIn::create(kFirstLineFade);
            leave = FadeOut::create(kFirstLineFade);
        } else {
            // The movement is applied on the way in and again on the way out: with (0, 20) the
            // line ends 40 above its starting position. The first line above only fades and
            // ignores both its movement and its duration.
            entrance = Spawn::create(FadeIn::create(duration), MoveBy::create(duration, movement));
            leave = Spawn::create(FadeOut::create(duration), MoveBy::create(duration, movement));
        }
        piece->runAction(Sequence::create(DelayTime::create(start + delay), Show::create(), entrance,
                                          DelayTime::create(show), leave, RemoveSelf::create()));
        // The first line does not hold the others back: line 1 starts with it.
        if (i != 0) start += delay + duration + show + duration;
    }
}

// ---- overlays -------------------------------------------------------------------------------

void UIManager::showPause(Node* layer)
{
    // A layer passed in wins over the level's. With neither there is nowhere to put the menu and
    // nothing happens.
    Node* parent = layer ? layer : _game->getLevelUILayer();
    if (!parent) return;
    if (PauseNode* menu = PauseNode::create()) parent->addChild(menu, kDialogZOrder);
}

Label* UIManager::createSaveLabel() const
{
    return Label::createWithSystemFont(LocalizationManager::getInstance().getString("save"), currentFont(),
                                       kSaveLabelFontSize);
}

// The zero-length FadeOut makes the node transparent at once, so the fade in starts from nothing.
// The node then moves by m1 over a, rests for b and moves by m2 while fading over c. With 0.5, 2
// and 0.5 it is removed after 3 seconds.
FiniteTimeAction* UIManager::createTipsAction(float a, float b, float c, const Vec2& m1, const Vec2& m2)
{
    return Sequence::create(FadeOut::create(0.0f), Spawn::create(FadeIn::create(a), MoveBy::create(a, m1)),
                            DelayTime::create(b), Spawn::create(FadeOut::create(c), MoveBy::create(c, m2)),
                            RemoveSelf::create());
}

Node* UIManager::addClippingView(Node* parent)
{
    if (!parent) return nullptr;
    // Calling this again for the same parent returns the view already there, so the bars are never
    // stacked.
    if (Node* existing = parent->getChildByName(kClipName)) return existing;
    const Size visible = Director::getInstance()->getVisibleSize();
    LayerColor* stencil = LayerColor::create(Color4B{255, 255, 255, 255}, visible.width, visible.height);
    LayerColor* cover = LayerColor::create(Color4B{0, 0, 0, 255}, visible.width * 2.0f, visible.height * 2.0f);
    ClippingNode* clip = ClippingNode::create(stencil);
    // Shows its content only outside the stencil: the bars beyond the screen.
    clip->setInverted(true);
    clip->addChild(cover, 0, std::string(kClipCoverName));
    parent->addChild(clip, INT_MAX, std::string(kClipName));
    // The cover gets its position only in updateClippingView, so a new view is not complete
    // without this call.
    updateClippingView(parent);
    return clip;
}

// Can be called again when the visible size changes; a parent without a clipping view is left
// alone.
void UIManager::updateClippingView(Node* parent)
{
    auto* clip = parent ? dynamic_cast<ClippingNode*>(parent->getChildByName(kClipName)) : nullptr;
    if (!clip) return;
    const Size visible = Director::getInstance()->getVisibleSize();
    if (Node* stencil = clip->getStencil()) stencil->setContentSize(visible);
    if (Node* cover = clip->getChildByName(kClipCoverName)) {
        cover->setContentSize(Size{visible.width * 2.0f, visible.height * 2.0f});
        // Shifting the doubled cover back by half a screen centres it: for 1000 by 600 visible, a
        // cover of 2000 by 1200 sits at (-500, -300) and reaches 500 past the left and right
        // edges.
        cover->setPosition(Vec2{-0.5f * visible.width, -0.5f * visible.height});
    }
}

// "In" means the scene appears: the black cover fades away. transitionSceneFadeOut ends in black.
void UIManager::transitionSceneFadeIn(float duration, Continuation then)
{
    transitionSceneFade(false, duration, std::move(then));
}

void UIManager::transitionSceneFadeOut(float duration, Continuation then)
{
    transitionSceneFade(true, duration, std::move(then));
}

void UIManager::transitionSceneFade(bool toBlack, float duration, Continuation then)
{
    Scene* scene = getRunningScene();
    // Without a scene there is nothing to fade, but the continuation still runs, at once, so a
    // flow that waits for it does not stall.
    if (!scene) {
        if (then) then();
        return;
    }
    const Size visible = Director::getInstance()->getVisibleSize();
    LayerColor* cover = LayerColor::create(Color4B{0, 0, 0, 255}, visible.width * 1.5f, visible.height * 1.5f);
    cover->setAnchorPoint(Vec2{0.5f, 0.5f});
    cover->setPosition(Vec2{visible.width * 0.5f, visible.height * 0.5f});
    scene->addChild(cover, kFadeZOrder);
    ActionInterval* fade = nullptr;
    if (toBlack) {
        cover->setOpacity(0);
        fade = EaseSineOut::create(FadeIn::create(duration));
    } else {
        cover->setOpacity(255);
        fade = EaseSineIn::create(FadeOut::create(duration));
    }
    // The continuation runs before the cover is removed. After a fade to black it therefore works
    // behind a fully black screen, and a change made there is not seen.
    cover->runAction(Sequence::create(fade, CallFunc::create([then = std::move(then)] {
                                          if (then) then();
                                      }),
                                      RemoveSelf::create()));
}

void UIManager::startLoading()
{
    // One spinner at a time: further calls while it shows do nothing, and they are not counted, so
    // a single stopLoading ends it.
    if (_loadingDialog) return;
    MessageDialog* dialog = MessageDialog::create();
    if (!dialog) return;
    const Size visible = Director::getInstance()->getVisibleSize();
    dialog->setPosition(Vec2{visible.width * 0.5f, visible.height * 0.5f});
    // Nothing closes it but stopLoading.
    dialog->setAllCallbacks(nullptr);
    // The blades start at 0, -45 and -90 degrees and appear after 0, 0.2 and 0.4 seconds, so they
    // trail one another. Each turns about its lower end because of the bottom anchor. If the
    // picture is missing, the dialog is shown without blades.
    for (int i = 0; i < kSpinnerBlades; ++i) {
        Sprite* blade = Sprite::create(kSpinnerPicture);
        if (!blade) break;
        blade->setAnchorPoint(Vec2{0.5f, 0.0f});
        blade->setScale(0.5f);
        blade->setRotation(-45.0f * static_cast<float>(i));
        blade->setVisible(false);
        blade->runAction(Sequence::create(DelayTime::create(0.2f * static_cast<float>(i)), Show::create(),
                                          CallFunc::createWithTarget([](Node* target) {
                                              // The endless turn is started as an action of its
                                              // own, because a RepeatForever has no end and cannot
                                              // be a step of a Sequence.
                                              target->runAction(RepeatForever::create(
                                                  EaseCubicInOut::create(RotateBy::create(2.0f, 360.0f))));
                                          })));
        dialog->addChild(blade);
    }
    Scene* scene = getRunningScene();
    // The dialog is remembered only once it is in a scene. Returning here leaves _loadingDialog
    // empty, so a later call can try again.
    if (!scene) return;
    scene->addChild(dialog, INT_MAX, std::string(kLoadingName));
    _loadingDialog = dialog;
}

void UIManager::stopLoading()
{
    if (!_loadingDialog) return;
    _loadingDialog->removeSelf();
    // Clearing the pointer is what lets the next startLoading build a new dialog.
    _loadingDialog = nullptr;
}

// The instance lives as long as the process, so state would otherwise carry over from one test to
// the next. The counter lists let go of their nodes, and the game seam returns to the built-in
// one.
void UIManager::resetForTesting()
{
    _shotNodes.clear();
    _shotOrigin = Vec2{0.0f, 0.0f};
    _shotSize = Size{0.0f, 0.0f};
    _payingDialog = nullptr;
    _coinsViews.clear();
    _energyViews.clear();
    _loadingDialog = nullptr;
    _game = &_noGame;
    s_previewIndex = -1;
}

} // namespace pw
