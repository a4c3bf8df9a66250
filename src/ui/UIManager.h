// The pieces of interface more than one screen needs: localized text into
// layout widgets, live coin and energy counters, subtitles, scene fades, the
// loading spinner, letterbox clipping, screenshots, the screens of
// achievements, records, chapter pictures and tip videos, the dialogs after a
// death with their coin payments, and the skin shop. It keeps no rules of its
// own: a choice is a call into the application (through UIGameSeam), the user
// data store or the services facade.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/base/Size.h"
#include "engine/base/Vec2.h"
#include "ui/ModalNode.h"
#include "ui/UIGameSeam.h"

namespace pw {

class FiniteTimeAction;
class Image;
class Label;
class MessageDialog;
class MessageDialogOne;
class MessageDialogTwo;
class Scene;

class UIManager {
public:
    using Continuation = std::function<void()>;
    using CaptureHandler = std::function<void(Image* image)>;
    // The picture and where it was saved ("" when it was not).
    using ShareHandler = std::function<void(Image* image, const std::string& path)>;

    static constexpr const char* kClipName = "viewClip";
    static constexpr const char* kClipCoverName = "black content";
    static constexpr const char* kLoadingName = "loading";
    static constexpr int kFadeZOrder = 318202;
    static constexpr int kDialogZOrder = 10;
    static constexpr int kGuideZOrder = 15;
    static constexpr int kRateZOrder = 99;
    static constexpr int kSubtitleZOrder = 99;
    static constexpr int kVideoZOrder = 100;
    static constexpr int kSkipDefeats = 10;
    static constexpr int kFreeRecoveries = 3;
    // Chapter 3's picture waits 15 s, chapter 4's (the end of the story) 110 s.
    static float getCGDelay(int chapter);

    static UIManager& getInstance();

    // Not owned; null goes back to the "no level" seam.
    void setGameSeam(UIGameSeam* seam) { _game = seam ? seam : &_noGame; }
    UIGameSeam& getGameSeam() const { return *_game; }

    // ---- text into widgets (null nodes are ignored) ------------------------------------
    // A text widget gets the current font, then the text.
    static void setTextStringFast(Node* node, const std::string& text);
    // A text widget as above; a label only its text; anything else nothing.
    static void setTextStringSafe(Node* node, const std::string& text);
    static void setNodeStringFast(Node* node, const std::string& text);
    static void setNodeStringSafe(Node* node, const std::string& text);
    // Visible exactly when the text is not empty.
    static void setViewStringFast(Node* node, const std::string& text);
    static void setViewStringSafe(Node* node, const std::string& text);

    // ---- counters: a node counts while it is on a running scene -----------------------
    void setAsCoinsView(Node* node);
    void registerCoinsView(Node* node);
    void unregisterCoinsView(Node* node);
    void updateCoinsView(int coins);
    void setAsEneryView(Node* node);
    void registerEneryView(Node* node);
    void unregisterEneryView(Node* node);
    void updateEneryView(int energy);
    std::size_t getCoinsViewCount() const { return _coinsViews.size(); }

    // ---- overlays and effects ---------------------------------------------------------
    void showSubtitle(const std::string& name);
    void showSubtitle(const std::string& name, Node* parent);
    // Onto the level's overlay layer (`layer`, else the game seam's).
    void showPause(Node* layer = nullptr);
    Label* createSaveLabel() const;
    // Fades in over a moving by m1, stays b, fades out over c moving by m2, leaves.
    static FiniteTimeAction* createTipsAction(float a, float b, float c, const Vec2& m1, const Vec2& m2);
    Node* addClippingView(Node* parent);
    void updateClippingView(Node* parent);
    void transitionSceneFadeIn(float duration, Continuation then);
    void transitionSceneFadeOut(float duration, Continuation then);
    void transitionSceneFade(bool toBlack, float duration, Continuation then);
    void startLoading();
    void stopLoading();
    MessageDialog* getLoadingDialog() const { return _loadingDialog.get(); }

    // ---- screens ----------------------------------------------------------------------
    void showAchievement(int chapter);
    void showAchievementNext();
    void showAchievementPan(int chapter, int level, Continuation then);
    void showLeaderBoard();
    void showCG(int chapter, float delay);
    void showGameVideo(const std::string& url);
    // The tip video of the current section: the endpoint setting + "C_L_S.mp4".
    void showCurrentTipsVideo();
    static std::string getCurrentTipsVideoURL();
    // The local services' list of achievements and whether each was earned.
    void showAchievementList(const std::vector<std::pair<std::string, bool>>& achievements);
    // A one-button dialog with the strings of `key`; `detail` follows the content.
    MessageDialogOne* showNotice(const std::string& key, const std::string& detail);

    // ---- screenshots ------------------------------------------------------------------
    void setShotNodes(std::vector<RefPtr<Node>> nodes, const Vec2& origin, const Size& size);
    void capture(CaptureHandler then);
    void nodesShotAndShare(ShareHandler then);
    void screenShotAndShare(ShareHandler then);

    // ---- after a death, payments, confirmations ----------------------------------------
    // Starting a level never waits or costs: `then` runs at once.
    void checkEnergy(Continuation then);
    bool canShowSkip() const;
    void showSkip();
    bool canShowRecover() const;
    void showRecover();
    bool canRecoverFree() const;
    // Shows the skip or the recovery offer and answers false, or answers true:
    // the caller may restart the level itself.
    bool canReplay();
    MessageDialogOne* showEnter(const std::string& key, ModalNode::Handler handler, int price);
    void checkReplay();
    void checkExitGame();
    void checkExit();
    void checkAndShowGuideToRate();
    // Takes the item's price and runs `then`; false (nothing taken, nothing run)
    // when the coins are too few or the first payment's guide is shown instead.
    bool showPay(const std::string& item, Continuation then);
    void showCoinGuide(Continuation then);
    MessageDialog* getPayingDialog() const { return _payingDialog.get(); }

    // ---- the skin shop ------------------------------------------------------------------
    void showSkinShop();
    static int getPreviewIndex() { return s_previewIndex; }
    static void setPreviewIndex(int index) { s_previewIndex = index; }

    // The running scene, or null.
    static Scene* getRunningScene();
    // Back to a new process's state (tests): no views, no dialogs remembered.
    void resetForTesting();

    // Onto the running scene (nothing without one); false when not added.
    static bool addToRunningScene(Node* node, int zOrder);
    // Onto the level's overlay layer, else the running scene.
    bool addToLevelLayer(Node* node, int zOrder) const;

private:
    UIManager();
    // The chapter picture's camera: the dialog drawn into a picture and shared.
    void takeShotOf(MessageDialog* dialog, Node* camera);

    std::vector<RefPtr<Node>> _shotNodes;
    Vec2 _shotOrigin{0.0f, 0.0f};
    Size _shotSize{0.0f, 0.0f};
    // Held so that a retry after the coin guide never meets a freed dialog.
    RefPtr<MessageDialog> _payingDialog;
    std::vector<RefPtr<Node>> _coinsViews;
    std::vector<RefPtr<Node>> _energyViews;
    RefPtr<MessageDialog> _loadingDialog;
    UIGameSeam _noGame;
    UIGameSeam* _game = &_noGame;

    static int s_previewIndex;
};

} // namespace pw
