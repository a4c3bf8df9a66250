// The dialogs after a death (skip, tip video, recovery, replay), the
// confirmations, the invitation to rate the game, and the coin payments with
// their one-time guide.
#include "ui/UIManager.h"

#include "data/ChapterLevelManager.h"
#include "data/DataManager.h"
#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/core/Scene.h"
#include "engine/render/Sprite.h"
#include "persistence/UserDataManager.h"
#include "platform/SdkManager.h"
#include "ui/MessageDialogOne.h"
#include "ui/MessageDialogTwo.h"
#include "ui/PiecesProgress.h"
#include "ui/SelectionController.h"
#include "ui/SkinShop.h"

namespace pw {
namespace {

constexpr const char* kRecoverHint = "art/1.png";
constexpr int kRateLevelIndex = 7;
constexpr float kGuideFlight = 0.5f;

UserDataManager& user()
{
    return UserDataManager::getInstance();
}

// A confirmation's enter: does the thing, and the dialog closes.
bool confirmed(const std::function<void()>& action)
{
    action();
    return true;
}

// The coin icon of a pieces display: "csb" / "coin" / "1".
Node* coinIconOf(Node* display)
{
    Node* csb = display ? display->getChildByName("csb") : nullptr;
    Node* coin = csb ? csb->getChildByName("coin") : nullptr;
    return coin ? coin->getChildByName("1") : nullptr;
}

} // namespace

void UIManager::checkEnergy(Continuation then)
{
    if (then) then();
}

bool UIManager::canShowSkip() const
{
    return user().getCurrentDefeatedTimes() == kSkipDefeats;
}

bool UIManager::canShowRecover() const
{
    if (ChapterLevelManager::getInstance().getCurrentSection() != 1) return true;
    return _game->canRecoverLevel();
}

bool UIManager::canRecoverFree() const
{
    return user().getCurrentRecoverTimes() < kFreeRecoveries || user().getAutoRecover();
}

bool UIManager::canReplay()
{
    if (canShowSkip()) {
        showSkip();
        return false;
    }
    if (canShowRecover()) {
        showRecover();
        return false;
    }
    return true;
}

void UIManager::showSkip()
{
    MessageDialogTwo* dialog = MessageDialogTwo::create();
    if (!dialog) return;
    dialog->loadStrings("skip");
    const bool videoPaid = user().getCurrentPayVideo();
    const DataManager& catalogue = *DataManager::getInstance();
    if (!videoPaid) dialog->setPriceLeft(catalogue.getCoinPrice("video"));
    dialog->setPriceRight(catalogue.getCoinPrice("skip"));
    dialog->setOnCloseButton([this] {
        // After a death the level has ended: closing is choosing how to go on.
        if (!_game->isLevelEnabled()) {
            if (canShowRecover()) showRecover();
            else _game->resetGame();
        }
        return true;
    });
    dialog->setOnCancelButton([this, dialog, videoPaid] {
        if (videoPaid) {
            showCurrentTipsVideo();
            return true;
        }
        _payingDialog = dialog;
        return showPay("video", [this] {
            user().setCurrentPayVideo(true);
            showCurrentTipsVideo();
        });
    });
    dialog->setOnEnterButton([this, dialog] {
        _payingDialog = dialog;
        return showPay("skip", [this] { _game->skipGame(); });
    });
    addToRunningScene(dialog, kDialogZOrder);
}

void UIManager::showRecover()
{
    MessageDialogTwo* dialog = MessageDialogTwo::create();
    if (!dialog) return;
    dialog->loadStrings("recover");
    if (!user().getGuideToRecover()) {
        user().setGuideToRecover(true);
        Node* enter = dialog->get("enter");
        Sprite* hint = enter ? Sprite::create(kRecoverHint) : nullptr;
        if (hint) {
            const Size size = enter->getContentSize();
            hint->setPosition(Vec2{size.width * 0.5f, size.height * 0.5f});
            hint->runAction(RepeatForever::create(
                Sequence::create(ScaleTo::create(0.5f, 0.5f), ScaleTo::create(0.5f, 0.7f))));
            enter->addChild(hint, INT_MAX);
        }
    }
    dialog->setOnCloseButton([this] {
        if (_game->isLevelEnded()) _game->exitGame();
        return true;
    });
    dialog->setOnEnterButton([this, dialog] {
        if (canRecoverFree()) {
            _game->recoverGame();
            return true;
        }
        _payingDialog = dialog;
        return showPay("recover", [this] { _game->recoverGame(); });
    });
    dialog->setOnCancelButton([this] {
        _game->resetGame();
        return true;
    });
    addToRunningScene(dialog, kDialogZOrder);
}

MessageDialogOne* UIManager::showEnter(const std::string& key, ModalNode::Handler handler, int price)
{
    MessageDialogOne* dialog = MessageDialogOne::create();
    if (!dialog) return nullptr;
    dialog->loadStrings(key);
    dialog->setOnEnterButton(std::move(handler));
    dialog->setPriceMiddle(price);
    if (!addToRunningScene(dialog, kDialogZOrder)) return nullptr;
    return dialog;
}

void UIManager::checkReplay()
{
    showEnter("replay", [this] { return confirmed([this] { _game->resetGame(); }); }, -1);
}

void UIManager::checkExitGame()
{
    showEnter("exit", [this] { return confirmed([this] { _game->exitGame(); }); }, -1);
}

void UIManager::checkExit()
{
    showEnter("exit", [this] { return confirmed([this] { _game->exitApplication(); }); }, -1);
}

void UIManager::checkAndShowGuideToRate()
{
    // Asked on the selection screen once the player has come as far as level
    // 1-7, never over a level, where it would take the keys meant for the hero.
    if (ChapterLevelManager::getInstance().getLatestChapterLevelIndex() < kRateLevelIndex) return;
    if (!user().getGuideToRate()) return;
    user().setGuideToRate(false);
    MessageDialogTwo* dialog = MessageDialogTwo::create();
    if (!dialog) return;
    dialog->loadStrings("rate");
    dialog->setOnEnterButton([] {
        platform::SdkManager::getInstance().TurnToDownloadPage();
        return true;
    });
    // "Later" only closes: it does not send the player to the store.
    dialog->setOnCancelButton(&ModalNode::remove);
    addToRunningScene(dialog, kRateZOrder);
}

// ---- coins ---------------------------------------------------------------------------------

bool UIManager::showPay(const std::string& item, Continuation then)
{
    const int price = DataManager::getInstance()->getCoinPrice(item);
    if (user().getGuideCoins()) {
        // The asking dialog closes by its own handler's answer: nothing to remember.
        _payingDialog = nullptr;
        const int coins = user().getCoins();
        if (coins < price) {
            logInfo("pay " + item + ": " + std::to_string(coins) + " coins, " + std::to_string(price) + " needed");
            showNotice("coins_short", std::to_string(coins) + " / " + std::to_string(price));
            return false;
        }
        user().addCoins(-price);
        if (then) then();
        return true;
    }
    // The first payment ever shows what coins are for, then tries again; the
    // dialog that asked stays open beneath and closes when the retry pays.
    user().setGuideCoins(true);
    showCoinGuide([this, item, then] {
        RefPtr<MessageDialog> paying = std::move(_payingDialog);
        if (showPay(item, then) && paying) paying->removeSelf();
    });
    return false;
}

void UIManager::showCoinGuide(Continuation then)
{
    MessageDialogOne* dialog = MessageDialogOne::create();
    if (!dialog) return;
    dialog->loadStrings("guide_coins");
    if (Node* enter = dialog->get("enter")) {
        // Any key goes on here: there is no button to focus.
        if (SelectionController* focus = dialog->getFocus()) focus->eraseSelection(enter, true);
        enter->removeFromParent();
    }
    dialog->setPriceMiddle(user().getCoins());
    auto leave = [this, dialog, then] {
        // Locals only below: clearing the handlers destroys this very closure.
        MessageDialog* guide = dialog;
        Continuation next = then;
        Node* icon = coinIconOf(_game->getLevelPiecesProgress());
        if (!icon) {
            Scene* scene = getRunningScene();
            icon = coinIconOf(scene ? scene->getChildByName("coin_piece") : nullptr);
        }
        // Cleared first: the guide leaves once, whatever else is pressed meanwhile.
        guide->setAllCallbacks(nullptr);
        guide->removeSelfWithGuide(kGuideFlight, icon, next, false);
        return false;
    };
    // Only a key going down: the release of the key that paid must not send it away.
    dialog->setAllCallbacksOnKeyDown(leave);
    addToRunningScene(dialog, kGuideZOrder);
}

// ---- the skin shop ------------------------------------------------------------------

void UIManager::showSkinShop()
{
    addToRunningScene(SkinShop::create(), kDialogZOrder);
}

} // namespace pw
