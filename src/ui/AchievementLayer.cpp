// The achievements screen's pages, the pieces that flip in and out of the
// chapter plates, and the pan and next-chapter variants.
#include "ui/AchievementLayer.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <vector>

#include "data/ChapterLevelManager.h"
#include "data/LocalizationManager.h"
#include "engine/actions/Actions.h"
#include "engine/core/Director.h"
#include "engine/core/Layer.h"
#include "engine/core/Scene.h"
#include "engine/render/ClippingNode.h"
#include "engine/render/PolygonNode.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Label.h"
#include "input/ButtonController.h"
#include "input/ControllerEventData.h"
#include "persistence/UserDataManager.h"
#include "platform/SdkManager.h"
#include "ui/SelectionController.h"
#include "ui/UIManager.h"

namespace pw {
namespace {

constexpr float kShareSizeFactor = 1.5f;
constexpr float kGuideHoldSeconds = 3.0f;
constexpr float kGuideFontSize = 36.0f;
constexpr int kGuideBackgroundOpacity = 200;
constexpr float kGuideFlight = 0.5f;

// Chapter 2, level 3 gives "2_3_in" or "2_3_out". addPiece finds an existing piece by this name,
// so the format must stay unique for each chapter, level and kind.
std::string pieceName(int chapter, int level, bool in)
{
    char name[32];
    std::snprintf(name, sizeof name, "%d_%d_%s", chapter, level, in ? "in" : "out");
    return name;
}

Node* childOf(Node* parent, const std::string& name)
{
    return parent ? parent->getChildByName(name) : nullptr;
}

UserDataManager& user()
{
    return UserDataManager::getInstance();
}

// A null node is accepted, so layouts that lack a button need no test at the call. A size factor
// of 1 leaves the controller's own setting untouched.
void makeButton(Node* node, std::function<void()> onPress, bool transform = true, float sizeFactor = 1.0f)
{
    if (!node) return;
    ButtonController* button = ButtonController::create(node, true);
    if (!button) return;
    button->setTransform(transform);
    if (sizeFactor != 1.0f) button->setSizeFactor(Size{sizeFactor, sizeFactor});
    button->setPressedCallback([onPress = std::move(onPress)](Node*) { onPress(); });
}

} // namespace

AchievementLayer::AchievementLayer()
{
    // Both counts bound the loops over plates and pieces, so they are read before any of the init
    // methods runs.
    const ChapterLevelManager& levels = ChapterLevelManager::getInstance();
    _chapterCount = levels.getMaxChapter();
    _levelCount = levels.getMaxLevel();
}

AchievementLayer* AchievementLayer::create()
{
    auto* layer = new AchievementLayer();
    if (layer->init()) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

AchievementLayer* AchievementLayer::createNext()
{
    auto* layer = new AchievementLayer();
    if (layer->initNext()) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

AchievementLayer* AchievementLayer::createPan(int chapter, int level, std::function<void()> then)
{
    // `then` runs from finishPan(). If initPan fails the layer is deleted and `then` is not
    // called.
    auto* layer = new AchievementLayer();
    if (layer->initPan(chapter, level, std::move(then))) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

// ---- building ----------------------------------------------------------------------------

bool AchievementLayer::init()
{
    if (!MessageDialog::init()) return false;
    loadCsbFrame(kLayoutFile, "back", "enter", "cancel");
    getCsbNode()->setLocalZOrder(1);
    // "f0" is shown with the main page and "f" with the chapter pages, see setMainVisible, so both
    // get the same action.
    for (const char* share : {"f", "f0"}) {
        makeButton(get(share), [this] {
            if (!_animating) platform::SdkManager::getInstance().ShareDownload();
        }, true, kShareSizeFactor);
    }
    if (Node* bg = get("bg")) bg->setLocalZOrder(-1);
    initMain();
    initChapters();
    initFocus();
    // Does nothing if _shownChapter is already 0, so the field must hold another value before the
    // first page is opened.
    changeChapterTo(0);
    return true;
}

void AchievementLayer::initFocus()
{
    // Each page has its own focus, which reacts only while its page is shown.
    auto focusOn = [](Node* page) {
        SelectionController* focus = page ? SelectionController::create(page, SelectionController::Horizontal) : nullptr;
        // The focus does not listen by itself: onControl passes each event to the focus of the
        // page that is shown, so the hidden page cannot react to the same key.
        if (focus) focus->setListening(false);
        return focus;
    };
    auto entry = [](SelectionController* focus, Node* target, std::function<void()> pick) {
        // A missing node gets no entry, and the entries after it then move up by one index.
        if (!focus || !target) return;
        focus->addSelection(target, {}, {}, [pick = std::move(pick)](Node*) { pick(); });
    };
    Node* main = get("main");
    _mainFocus = focusOn(main);
    const int latest = ChapterLevelManager::getInstance().getLatestChapter();
    // Chapters beyond the latest one get no focus entry, just as initMain gives them no button.
    for (int chapter = 1; chapter <= std::min(latest, _chapterCount); ++chapter) {
        entry(_mainFocus, childOf(main, std::to_string(chapter)), [this, chapter] { changeChapterTo(chapter); });
    }
    entry(_mainFocus, get("f0"), [this] {
        if (!_animating) platform::SdkManager::getInstance().ShareDownload();
    });

    Node* page = get("chapter");
    _chapterFocus = focusOn(page);
    // The order of these entries matters: page up is 0, the plate 1, page down 2 and the share
    // button 3. initNext erases page up and then selects index 1, which by then is page down.
    entry(_chapterFocus, childOf(page, "pageup"), [this] { onPageUp(); });
    // Every chapter's plate lies in the same place: the first one stands for them.
    entry(_chapterFocus, childOf(page, "1"), [this] { onShowCG(); });
    entry(_chapterFocus, childOf(page, "pagedown"), [this] {
        // On the next-chapter screen going on is what the screen is for.
        if (_next) onReact(ReactCode::Enter);
        else onPageDown();
    });
    entry(_chapterFocus, get("f"), [this] {
        if (!_animating) platform::SdkManager::getInstance().ShareDownload();
    });
    for (SelectionController* focus : {_mainFocus, _chapterFocus}) {
        if (focus) focus->changeCurrentTo(0);
    }
}

void AchievementLayer::initMain()
{
    // While this is set, getPan looks for plates on the main page, and so does addPiece, which
    // puts its wedges beside the plate it gets. It must be cleared at the end, or the chapter
    // pages would work on the main page's plates.
    _mainPans = true;
    Node* main = get("main");
    if (Node* num = childOf(main, "num")) {
        num->setLocalZOrder(1);
        UIManager::setTextStringFast(num, LocalizationManager::getInstance().getString("achievement_page_title"));
    }
    const LocalizationManager& strings = LocalizationManager::getInstance();
    const int latest = ChapterLevelManager::getInstance().getLatestChapter();
    for (int chapter = 1; chapter <= _chapterCount; ++chapter) {
        Node* plate = getPan(chapter);
        if (!plate) continue;
        // The name of a chapter stands in the node numbered eleven times the chapter: plate "3"
        // has its label in "33".
        UIManager::setTextStringFast(childOf(main, std::to_string(chapter * 11)), strings.getChapterName(chapter));
        // The plate itself stays dim for good. A finished level is shown by a lit wedge laid over
        // it.
        plate->setColor(_dimColor);
        // Chapters not yet reached keep their name and dim plate but get no button and no pieces.
        if (chapter > latest) continue;
        makeButton(plate, [this, main, chapter] {
            // The press counts only while the main page is visible and not mostly faded out.
            if (main && main->isVisible() && main->getOpacity() > 100) changeChapterTo(chapter);
        }, false);
        for (int level = 1; level <= _levelCount; ++level) {
            // A duration of 0 makes flipPiece set the final scale directly, so the pieces are
            // simply there.
            if (user().isPickAllPieces(chapter, level)) addFlippingPiece(chapter, level, true, 0.0f);
        }
    }
    _mainPans = false;
}

void AchievementLayer::initChapters()
{
    Node* chapterPage = get("chapter");
    if (Node* num = childOf(chapterPage, "num")) num->setLocalZOrder(1);
    makeButton(childOf(chapterPage, "pagedown"), [this] { onPageDown(); });
    makeButton(childOf(chapterPage, "pageup"), [this] { onPageUp(); });
    for (int chapter = 1; chapter <= _chapterCount; ++chapter) {
        Node* plate = getPan(chapter);
        if (!plate) continue;
        plate->setColor(_dimColor);
        // All plates start hidden, since they lie in the same place. getChangeSequence shows the
        // one that is wanted.
        setPanVisible(plate, false);
    }
    initLight();
}

void AchievementLayer::initLight()
{
    Node* light = childOf(get("chapter"), "light");
    if (!light) return;
    light->setLocalZOrder(3);
    for (Node* child : light->getChildren()) {
        child->setVisible(false);
        makeButton(child, [this] { onShowCG(); }, false);
        // The pulse of one second in and one second out never ends. showLight only switches
        // visibility and leaves this action alone.
        child->runAction(RepeatForever::create(Sequence::create(FadeIn::create(1.0f), FadeOut::create(1.0f))));
    }
}

bool AchievementLayer::initNext()
{
    // The whole achievements screen is built first and then narrowed down: no way back to earlier
    // pages, no piece guide, and its own enter and close actions.
    if (!init()) return false;
    // Read when page down is pressed through the focus, which then acts as Enter instead of
    // turning the page.
    _next = true;
    _pieceGuideAllowed = false;
    for (Node* pageUp : {childOf(get("chapter"), "pageup"), get("pageup")}) {
        if (!pageUp) continue;
        if (_chapterFocus) _chapterFocus->eraseSelection(pageUp, true);
        pageUp->removeFromParent();
    }
    // The focus starts on going on.
    if (_chapterFocus && _chapterFocus->getSelectionCount() > 1) _chapterFocus->changeCurrentTo(1);
    setOnEnterButton([this] {
        // Going on needs the shown chapter complete and no running animation.
        if (_animating || !user().isPickAllPiecesInChapter(_shownChapter)) return false;
        runAction(Sequence::create(getChangeSequence(), CallFunc::create([this] {
            // Raised only after the change has been played, because getChangeSequence() takes the
            // page being left from _shownChapter.
            const int next = ++_shownChapter;
            removeWithGuide([next] { UIManager::getInstance().getGameSeam().rollSelectionTo(next, 1); });
        })));
        return false;
    });
    // Leaving passes no continuation, so the level selection is not moved. While pieces are
    // flipping it is ignored.
    auto leave = [this] {
        if (!_animating) removeWithGuide(nullptr);
        return false;
    };
    setOnCloseButton(leave);
    setOnCancelButton(leave);
    changeChapterTo(ChapterLevelManager::getInstance().getCurrentChapter());
    return true;
}

bool AchievementLayer::initPan(int chapter, int level, std::function<void()> then)
{
    // init() is not used here: this variant has its own layout with neither pages, page buttons
    // nor focus, and plays from start to end by itself.
    if (!MessageDialog::init()) return false;
    setCascadeOpacityEnabled(true);
    // Set directly and not through changeChapterTo, which would start a page change.
    _shownChapter = chapter;
    _finishCallback = std::move(then);
    loadCsbFrame(kPanLayoutFile, "back", "enter", "cancel");
    if (Node* num = get("num")) num->setLocalZOrder(1);
    if (Node* particle = get("particle")) particle->setLocalZOrder(3);
    for (int n = 1; n <= _chapterCount; ++n) {
        Node* plate = getPan(n);
        if (!plate) continue;
        plate->setColor(_dimColor);
        setPanVisible(plate, false);
    }
    setPanVisible(getPan(chapter), true);
    // Input has no effect during the animation. getFinishSequence installs the callbacks again
    // once there is something to skip.
    setAllCallbacks(nullptr);
    // With cascading opacity the plate and its pieces fade in together with the layer.
    setOpacity(0);

    Node* background = getSwallowDrakBackGround();
    // The reference keeps the background alive for the callback below, which runs later from the
    // action.
    RefPtr<Node> backgroundRef(background);
    // The order is: lay out the chapter's finished pieces, take out the new one, fade in for 1.2
    // seconds, flip the new piece in, wait for the flip and 1.5 seconds more, then finish. The
    // first steps come before the fade, so their sudden changes are not seen.
    runAction(Sequence::create(
        CallFunc::create([this, chapter] {
            for (int l = 1; l <= _levelCount; ++l) {
                // The new level may be among these, since its pieces can already be recorded. The
                // next step folds its wedge away again.
                if (user().isPickAllPieces(chapter, l)) addFlippingPiece(chapter, l, true, 0.0f);
            }
        }),
        // The level just finished is taken out, to be shown arriving.
        CallFunc::create([this, chapter, level] { flipPiece(addPiece(chapter, level, true), false, 0.0f); }),
        CallFunc::create([backgroundRef] {
            if (!backgroundRef) return;
            backgroundRef->setOpacity(0);
            backgroundRef->runAction(FadeTo::create(0.2f, ModalNode::kBackgroundOpacity));
        }),
        FadeIn::create(1.2f), CallFunc::create([this, chapter, level] { addFlippingPiece(chapter, level, true, kPanFlipTime); }),
        DelayTime::create(kPanFlipTime), DelayTime::create(1.5f), getFinishSequence(chapter)));
    return true;
}

// ---- plates and pieces ----------------------------------------------------------------------

Node* AchievementLayer::getPan(int chapter) const
{
    // Chapter 0 stands for the main page as a whole, so callers can treat it like one more plate.
    if (chapter == 0) return get("main");
    const std::string name = std::to_string(chapter);
    // The page is chosen by _mainPans. The pan layout has no such pages, so its plates are found
    // by the plain lookup below.
    if (Node* plate = childOf(get(_mainPans ? "main" : "chapter"), name)) return plate;
    return get(name);
}

void AchievementLayer::setPanVisible(Node* plate, bool visible)
{
    if (!plate) return;
    // A shown plate lies at 0, under its pieces at 2 and the light at 3. The pieces are siblings
    // of the plate and not children, so hiding the plate does not hide them: they have to be
    // folded to scale 0 as well.
    plate->setLocalZOrder(visible ? 0 : -2);
    plate->setVisible(visible);
}

void AchievementLayer::setPanVisible(int chapter, bool visible)
{
    // For chapter 0 the page and its share button change together, and the chapter page takes the
    // opposite state.
    if (chapter == 0) setMainVisible(visible);
    else setPanVisible(getPan(chapter), visible);
}

void AchievementLayer::setMainVisible(bool visible)
{
    // The two groups are always set to opposite values, so one call switches from one page to the
    // other.
    for (const char* name : {"main", "f0"}) {
        if (Node* node = get(name)) node->setVisible(visible);
    }
    for (const char* name : {"chapter", "f", "guide"}) {
        if (Node* node = get(name)) node->setVisible(!visible);
    }
}

Node* AchievementLayer::addPiece(int chapter, int level, bool in)
{
    // Needs a plate that is a sprite, because its texture is used for the lit copy. The level
    // count is tested because the angle is divided by it.
    auto* plate = dynamic_cast<Sprite*>(getPan(chapter));
    Node* parent = plate ? plate->getParent() : nullptr;
    if (!parent || _levelCount <= 0) return nullptr;
    const std::string name = pieceName(chapter, level, in);
    // An existing piece comes back with whatever scale it has, so callers set the scale
    // themselves. This makes the method cheap to call again for the same piece.
    if (Node* existing = parent->getChildByName(name)) return existing;

    const float step = 360.0f / static_cast<float>(_levelCount);
    // With eight levels a step is 45 degrees, and level 3 gets 45 for "in" and 90 for "out". The
    // triangles lie on opposite sides of their axis, so with clockwise rotation both cover the
    // sector from 45 to 90. They differ in the edge that is the axis, and that is the edge a piece
    // folds onto when its X scale goes to 0.
    const float angle = step * static_cast<float>(in ? level - 2 : level - 1);
    PolygonNode* wedge = PolygonNode::create();
    // The triangle spans 45 degrees, one step when there are eight levels. Its length of 1000 only
    // has to reach past the rim of the plate, as the wedge is a stencil and is not drawn as a
    // picture.
    wedge->drawTriangle(Vec2{0.0f, 0.0f}, Vec2{0.0f, 1000.0f}, Vec2{in ? 1000.0f : -1000.0f, 1000.0f},
                        Color4B{255, 255, 255, 255});
    ClippingNode* clip = ClippingNode::create(wedge);
    // The copy keeps its full colour while the plate is dimmed, which is what makes the sector
    // look lit.
    Sprite* lit = plate->getTexture() ? Sprite::createWithTexture(plate->getTexture()) : Sprite::create();
    lit->setScaleX(plate->getScaleX());
    lit->setScaleY(plate->getScaleY());
    // Turned back by the angle of the clip, so that only the wedge is rotated: with a clip at 45
    // and the copy at -45 the picture stays upright and matches the plate below.
    lit->setRotation(-angle);
    clip->addChild(lit);
    clip->setRotation(angle);
    clip->setPosition(plate->getPosition());
    clip->setCascadeOpacityEnabled(true);
    parent->addChild(clip, 2, name);
    return clip;
}

void AchievementLayer::flipPiece(Node* piece, bool in, float duration)
{
    if (!piece) return;
    // An older flip still running would go on writing the scale and undo what is set here.
    piece->stopAllActions();
    // Too short to animate: the end state is set now, 1 for a piece flipping in and 0 for one
    // flipping out.
    if (duration < 0.001f) {
        piece->setScaleX(in ? 1.0f : 0.0f);
        return;
    }
    // The flip starts from the opposite state, whatever scale the piece had before.
    piece->setScaleX(in ? 0.0f : 1.0f);
    piece->runAction(ScaleTo::create(duration, in ? 1.0f : 0.0f, 1.0f));
}

void AchievementLayer::addFlippingPiece(int chapter, int level, bool in, float duration)
{
    // The kind of piece and the direction go together: an "in" piece opens from one edge, an "out"
    // piece closes onto the other.
    flipPiece(addPiece(chapter, level, in), in, duration);
}

// ---- sequences --------------------------------------------------------------------------------

FiniteTimeAction* AchievementLayer::getShowSequence(int chapter, int from, int to, float duration)
{
    if (chapter == 0) return CallFunc::create([this] { setMainVisible(true); });
    // Levels count from 1, and a range reaching past the last level is cut. The loop below takes
    // the smaller bound first, so 5 to 2 covers the same levels as 2 to 5.
    from = std::max(from, 1);
    to = std::min(to, _levelCount);
    std::vector<int> found;
    for (int l = std::min(from, to); l <= std::max(from, to); ++l) {
        if (!user().isPickAllPieces(chapter, l)) continue;
        found.push_back(l);
        // This happens while the sequence is being built, not when it runs: the pieces are folded
        // away now so that none is visible before its turn.
        for (bool in : {true, false}) {
            if (Node* piece = addPiece(chapter, l, in)) piece->setScaleX(0.0f);
        }
    }
    // The flag set here holds off page changes until the last step clears it, even when no level
    // was found.
    std::vector<FiniteTimeAction*> steps{CallFunc::create([this] { animating(true); })};
    for (std::size_t i = 0; i < found.size(); ++i) {
        const int l = found[i];
        // A level's "in" piece stays open after its flip, so the levels stay lit one after
        // another. With three levels found and a duration of 0.4, each of the first two takes 0.4
        // plus 0.1 and the last 0.4, together 1.4 seconds.
        steps.push_back(CallFunc::create([this, chapter, l, duration] { addFlippingPiece(chapter, l, true, duration); }));
        steps.push_back(DelayTime::create(duration));
        // The last piece has no successor, so it gets no closing flip and no further wait.
        if (i + 1 == found.size()) break;
        steps.push_back(
            CallFunc::create([this, chapter, l, duration] { addFlippingPiece(chapter, l, false, duration * 0.5f); }));
        // Half as long as the closing flip, so the next level begins while that flip is still
        // running.
        steps.push_back(DelayTime::create(duration * 0.25f));
    }
    steps.push_back(CallFunc::create([this] { animating(false); }));
    return Sequence::create(steps);
}

FiniteTimeAction* AchievementLayer::getHideSequence(int chapter, int from, int to, float duration)
{
    if (chapter == 0) return CallFunc::create([this] { setMainVisible(false); });
    from = std::max(from, 1);
    to = std::min(to, _levelCount);
    std::vector<FiniteTimeAction*> steps{CallFunc::create([this] { animating(true); })};
    for (int l = std::min(from, to); l <= std::max(from, to); ++l) {
        // Also done while building: each level starts with its "in" piece open and its "out" piece
        // folded, ready for the exchange below.
        if (Node* in = addPiece(chapter, l, true)) in->setScaleX(1.0f);
        if (Node* out = addPiece(chapter, l, false)) out->setScaleX(0.0f);
        steps.push_back(CallFunc::create([this, chapter, l, duration] {
            // The "in" piece vanishes at the moment the "out" piece appears fully open in the same
            // sector, so the exchange itself does not show. What is seen is the sector folding
            // onto its other edge.
            if (Node* in = addPiece(chapter, l, true)) in->setScaleX(0.0f);
            addFlippingPiece(chapter, l, false, duration);
        }));
        steps.push_back(DelayTime::create(duration));
    }
    steps.push_back(CallFunc::create([this] { animating(false); }));
    return Sequence::create(steps);
}

void AchievementLayer::setPageDownState(int chapter)
{
    Node* pageDown = childOf(get("chapter"), "pagedown");
    if (!pageDown) return;
    // The button and its lock follow the same answer, so the lock is visible exactly when the
    // button is disabled.
    const bool complete = user().isPickAllPiecesInChapter(chapter);
    if (ButtonController* button = ButtonController::getButtonControllerAtNode(pageDown)) button->setEnable(complete);
    if (Node* lock = pageDown->getChildByName("lock")) lock->setVisible(!complete);
}

// Shows the new plate, folds the old chapter's pieces, hides the old plate, changes the texts and
// then opens the new pieces. The show and hide parts are built right away, so which levels they
// contain is settled now, while the callbacks ask again when they run.
FiniteTimeAction* AchievementLayer::getChangeSequence(int from, int to)
{
    std::vector<FiniteTimeAction*> steps;
    steps.push_back(CallFunc::create([this, to] { setPanVisible(getPan(to), true); }));
    steps.push_back(CallFunc::create([this, to] {
        setPageDownState(to);
        showLight(0);
    }));
    if (getPan(from)) {
        // Returning to the main page or leaving an incomplete chapter uses a duration of 0. Only a
        // step from a complete chapter to another chapter plays the folding, one _flipTime for
        // each level.
        const bool atOnce = to == 0 || (from >= 1 && !user().isPickAllPiecesInChapter(from));
        steps.push_back(getHideSequence(from, atOnce ? 0.0f : _flipTime));
        // Comes after the pieces are gone, so the old plate does not disappear from under them.
        steps.push_back(CallFunc::create([this, from] { setPanVisible(getPan(from), false); }));
    }
    // The texts change between folding and opening, when no piece of either chapter is lit.
    steps.push_back(CallFunc::create([this, to] { initRecordData(to); }));
    if (getPan(to)) {
        steps.push_back(getShowSequence(to));
        if (to >= 1) {
            steps.push_back(CallFunc::create([this, to] {
                // A complete chapter lights its sign, which opens the CG. The first incomplete one
                // sets the guide flag instead, so the guide is tried once and not on each visit.
                if (user().isPickAllPiecesInChapter(to)) {
                    showLight(to);
                } else if (!user().getPieceGuide()) {
                    user().setPieceGuide(true);
                    if (_pieceGuideAllowed) showPieceGuide();
                }
            }));
        }
    }
    return Sequence::create(steps);
}

FiniteTimeAction* AchievementLayer::getChangeSequence()
{
    // The next chapter, going from the last back to the first: with four chapters 1 gives 2 and 4
    // gives 1. Without chapters the target is the main page.
    return getChangeSequence(_shownChapter, _chapterCount > 0 ? _shownChapter % _chapterCount + 1 : 0);
}

FiniteTimeAction* AchievementLayer::getCGSequence(int chapter)
{
    const float delay = UIManager::getCGDelay(chapter);
    // The same delay is given to the CG and then waited for here, so later steps start when it has
    // passed.
    return Sequence::create(CallFunc::create([chapter, delay] { UIManager::getInstance().showCG(chapter, delay); }),
                            DelayTime::create(delay));
}

FiniteTimeAction* AchievementLayer::getFinishSequence(int chapter)
{
    // Read when the sequence is built, and initPan builds it before its animation starts. The
    // finished level must therefore be recorded before the pan is created, or the CG and the
    // longer wait are left out.
    const bool complete = user().isPickAllPiecesInChapter(chapter);
    std::vector<FiniteTimeAction*> steps;
    if (complete) steps.push_back(getCGSequence(chapter));
    steps.push_back(CallFunc::create([this] {
        // From here a key press ends the screen early. Otherwise the wait below ends it, after 5
        // seconds with a CG and 1.5 without.
        setAllCallbacksOnKeyDown([this] {
            finishPan();
            return false;
        });
    }));
    steps.push_back(DelayTime::create(complete ? 5.0f : 1.5f));
    steps.push_back(CallFunc::create([this] { finishPan(); }));
    return Sequence::create(steps);
}

void AchievementLayer::finishPan()
{
    // Kept on screen: the continuation moves the game on, and the level goes with it.
    stopAllActions();
    // Moved to a local and cleared first, so a key press and the timer cannot both run it. The
    // local also stays valid if the continuation destroys this layer, which is why nothing is
    // touched after the call.
    std::function<void()> then = std::move(_finishCallback);
    _finishCallback = nullptr;
    setAllCallbacks(nullptr);
    if (then) then();
}

// ---- pages ----------------------------------------------------------------------------------

void AchievementLayer::changeChapterTo(int chapter)
{
    // A request during an animation is dropped, not kept for later.
    if (_animating || chapter == _shownChapter) return;
    // Anything outside the chapters means the main page: with four chapters, paging down from 4
    // asks for 5 and ends at 0. The second comparison is needed because the value may have become
    // the page already shown.
    if (chapter <= 0 || chapter > _chapterCount) chapter = 0;
    if (chapter == _shownChapter) return;
    const int old = _shownChapter;
    // Set before the sequence runs, because pageTexts chooses the page by this field when
    // initRecordData is called from it.
    _shownChapter = chapter;
    runAction(getChangeSequence(old, chapter));
}

void AchievementLayer::onPageUp()
{
    // Chapter 1 leads back to the main page, and on the main page there is nothing further up.
    if (_shownChapter > 0) changeChapterTo(_shownChapter - 1);
}

void AchievementLayer::onPageDown()
{
    // The pad key arrives here even when the page-down button is disabled, so completeness is
    // tested again. An incomplete chapter leads to the main page.
    if (user().isPickAllPiecesInChapter(_shownChapter)) changeChapterTo(_shownChapter + 1);
    else changeChapterTo(0);
}

void AchievementLayer::onShowCG()
{
    // The plate, the light and pad A all lead here, so the conditions are tested in this one
    // place.
    if (_animating || !user().isPickAllPiecesInChapter(_shownChapter)) return;
    UIManager::getInstance().showCG(_shownChapter, 0.0f);
    showLight(0);
}

bool AchievementLayer::onControl(ControllerEventData* data)
{
    if (!data || data->getType() != ControllerEventType::Pressed) return false;
    switch (data->getKey()) {
    case ControllerKey::B: return true;
    case ControllerKey::PageUp: onPageUp(); return false;
    case ControllerKey::PageDown: onPageDown(); return false;
    default: break;
    }
    // The directions move the shown page's focus, A and Enter press it.
    SelectionController* focus = _shownChapter == 0 ? _mainFocus : _chapterFocus;
    // The focus has the first chance at the key. A opens the CG only when there is no focus or it
    // did not use the event.
    if ((!focus || !focus->onControl(*data)) && data->getKey() == ControllerKey::A) onShowCG();
    return false;
}

void AchievementLayer::showLight(int chapter)
{
    Node* light = childOf(get("chapter"), "light");
    if (!light) return;
    // Chapter 0 turns the whole light off. Otherwise only the child named after the chapter is
    // shown, so an earlier chapter's light goes out in the same call.
    light->setVisible(chapter != 0);
    for (Node* child : light->getChildren()) child->setVisible(child->getName() == std::to_string(chapter));
}

Node* AchievementLayer::pageTexts() const
{
    // Each page has its own text block. Where it is missing, a block found by name in the layout
    // is used.
    if (Node* texts = childOf(get(_shownChapter != 0 ? "chapter" : "main"), "text")) return texts;
    return get("text");
}

void AchievementLayer::initRecordData(int chapter)
{
    Node* texts = pageTexts();
    const LocalizationManager& strings = LocalizationManager::getInstance();
    UIManager::setTextStringFast(childOf(texts, "0"),
                                 chapter == 0 ? strings.getString("chapter_0") : strings.getChapterName(chapter));
    // Texts 1 to 4 exist for the main page too, which asks for the records of chapter 0.
    for (int kind = 1; kind <= 4; ++kind) {
        UIManager::setTextStringFast(childOf(texts, std::to_string(kind)), strings.getRecordString(chapter, kind));
    }
    if (chapter < 1) return;
    Node* icon = childOf(get("chapter"), "icon");
    for (int n = 6; n <= 8; ++n) {
        // Chapter 2 shows icon 6, chapter 3 icon 7 and chapter 4 icon 8. Chapter 1 would be 5,
        // which is outside the loop, so all three are hidden.
        if (Node* child = childOf(icon, std::to_string(n))) child->setVisible(n == chapter + 4);
    }
    Node* x5 = childOf(icon, "x5");
    if (chapter == 1) {
        UIManager::setTextStringFast(childOf(texts, "5"), "");
        if (x5) x5->setVisible(false);
    } else {
        // The text node is always "5", but the record has the number of the icon: chapter 3 puts
        // record 7 into it. Chapter 1 has no such record, so its text is emptied to remove that of
        // the chapter shown before.
        UIManager::setTextStringFast(childOf(texts, "5"), strings.getRecordString(chapter, chapter + 4));
        if (x5) x5->setVisible(true);
    }
}

void AchievementLayer::removeWithGuide(std::function<void()> then)
{
    Scene* scene = UIManager::getRunningScene();
    Node* button = childOf(childOf(scene, "csb"), "btn1");
    // Read before the flag is set in the next line: the first close passes false and each later
    // one true. Swapping the two lines would make even the first close an immediate one.
    const bool immediate = user().getGuideAchievement();
    user().setGuideAchievement(true);
    removeSelfWithGuide(kGuideFlight, button, std::move(then), immediate);
}

void AchievementLayer::showPieceGuide()
{
    // Tested here as well as in the page change, so a direct call on the next-chapter screen shows
    // nothing.
    if (!_pieceGuideAllowed) return;
    MessageDialog* guide = MessageDialog::create();
    if (!guide) return;
    if (Node* background = guide->getSwallowDrakBackGround()) background->setOpacity(kGuideBackgroundOpacity);
    // Only the back key and pad B close it at first; after a while anything does.
    guide->runAction(Sequence::create(DelayTime::create(kGuideHoldSeconds), CallFunc::create([guide] {
                                          guide->setAllCallbacksOnKeyDown(&ModalNode::remove);
                                      })));
    const Size visible = Director::getInstance()->getVisibleSize();
    Label* label = Label::createWithSystemFont(LocalizationManager::getInstance().getString("guide_piece"),
                                               LocalizationManager::getInstance().getLocalizedFontName(),
                                               kGuideFontSize);
    label->setPosition(Vec2{visible.width * 0.5f, visible.height * 0.5f});
    guide->addChild(label, 1);
    if (Sprite* picture = Sprite::create(kGuidePicture)) {
        picture->setScale(0.5f);
        // The width as displayed, since the picture is drawn at half size.
        const float width = picture->getContentSize().width * 0.5f;
        // With centred anchors, the first two terms give the right end of the text. A picture 400
        // wide is shown 200 wide with its centre 50 past that end, so its left quarter overlaps
        // the label.
        picture->setPosition(Vec2{label->getPositionX() + label->getContentSize().width * 0.5f + width * 0.25f,
                                  label->getPositionY()});
        guide->addChild(picture, 1);
    }
    // The highest order puts the guide above everything else in this layer, including the light at
    // 3.
    addChild(guide, INT_MAX, std::string("guide"));
}

} // namespace pw
