/*
 * Brings platform answers to the facade by two routes. Java callbacks come through one listener
 * that calls the facade directly, being on the main thread already. The static functions instead
 * wrap their arguments in a closure and give it to post, which queues it for the main thread and
 * picks the facade when it runs. Strings are moved into the closures because these outlive the
 * caller's arguments.
 */
#include "platform/SdkCallbackHelper.h"

#include <memory>

#include "engine/core/Director.h"
#include "engine/core/Scheduler.h"
#include "platform/SdkManager.h"

namespace pw::platform {
namespace {

// Java callbacks arrive here on the main thread already (JavaHelper queues
// them), so each goes straight to the facade.
class FacadeListener final : public JavaCallbackListener {
public:
    // Java's separate show and dismiss callbacks become one facade call with a flag, which
    // switches the sound off and on.
    void onAdShow() override { SdkManager::getInstance().OnAdShow(true); }
    void onAdDismiss() override { SdkManager::getInstance().OnAdShow(false); }
    void loginCallback(bool ok, const std::string& answer) override
    {
        SdkManager::getInstance().LoginCallback(ok, answer);
    }
    void uploadCallback(bool ok) override { SdkManager::getInstance().UploadCallback(ok); }
    void downloadCallback(bool ok, const std::string& text) override
    {
        SdkManager::getInstance().DownloadCallback(ok, text);
    }
    void shareDownloadCallback(bool ok) override { SdkManager::getInstance().ShareDownloadCallback(ok); }
    void resultforLBoardFriends(const std::string& board) override
    {
        SdkManager::getInstance().ResultforLBoardFriends(board);
    }
    void resultforLBoardLocation(const std::string& board) override
    {
        SdkManager::getInstance().ResultforLBoardLocation(board);
    }
    void resultforLBoardWorld(const std::string& board) override
    {
        SdkManager::getInstance().ResultforLBoardWorld(board);
    }
    void YMWatchVideoCallback(bool ok) override { SdkManager::getInstance().YMWatchVideoCallback(ok); }
    void onShowEnergyAD(bool ok) override { SdkManager::getInstance().showEnergyAdCallback(ok); }
    void showExitDialogCallback(bool ok) override { SdkManager::getInstance().showExitDialogCallback(ok); }
};

} // namespace

JavaCallbackListener& SdkCallbackHelper::getJavaListener()
{
    // Created on first use and not deleted, so the reference JavaHelper holds stays valid even
    // while statics are being destroyed at exit.
    static auto* listener = new FacadeListener();
    return *listener;
}

// The facade pointer is read at once for its life token, so a facade passed in must be alive when
// posting. It is used again only after the token has been checked on the main thread, which relies
// on facades being destroyed on that thread too.
void SdkCallbackHelper::post(SdkManager* facade, std::function<void(SdkManager&)> call)
{
    std::weak_ptr<int> alive = facade ? facade->getLifeToken() : std::weak_ptr<int>();
    // An empty weak_ptr also counts as expired, so the token alone cannot tell "no facade given"
    // from "facade gone". This flag keeps the two apart: the first goes to the process's facade,
    // the second is dropped.
    const bool own = facade != nullptr;
    Director::getInstance()->getScheduler()->runOnMainThread([facade, alive, own, call = std::move(call)] {
        if (!own) {
            // The process's facade is looked up when the call runs, not when it is posted, so
            // posting from another thread does not create it there.
            call(SdkManager::getInstance());
            return;
        }
        // Must come before the dereference below, as the pointer dangles once the facade is gone.
        if (alive.expired()) return;
        call(*facade);
    });
}

void SdkCallbackHelper::LoginCallback(bool ok, std::string answer, SdkManager* facade)
{
    post(facade, [ok, answer = std::move(answer)](SdkManager& m) { m.LoginCallback(ok, answer); });
}

void SdkCallbackHelper::UploadCallback(bool ok, SdkManager* facade)
{
    post(facade, [ok](SdkManager& m) { m.UploadCallback(ok); });
}

void SdkCallbackHelper::DownloadCallback(bool ok, std::string text, SdkManager* facade)
{
    post(facade, [ok, text = std::move(text)](SdkManager& m) { m.DownloadCallback(ok, text); });
}

void SdkCallbackHelper::PlayVideoCallback(bool ok, SdkManager* facade)
{
    post(facade, [ok](SdkManager& m) { m.PlayVideoCallback(ok); });
}

void SdkCallbackHelper::ShareDownloadCallback(bool ok, SdkManager* facade)
{
    post(facade, [ok](SdkManager& m) { m.ShareDownloadCallback(ok); });
}

void SdkCallbackHelper::ResultforLBoardWorld(std::string text, SdkManager* facade)
{
    post(facade, [text = std::move(text)](SdkManager& m) { m.ResultforLBoardWorld(text); });
}

void SdkCallbackHelper::ResultforLBoardLocation(std::string text, SdkManager* facade)
{
    post(facade, [text = std::move(text)](SdkManager& m) { m.ResultforLBoardLocation(text); });
}

void SdkCallbackHelper::ResultforLBoardFriends(std::string text, SdkManager* facade)
{
    post(facade, [text = std::move(text)](SdkManager& m) { m.ResultforLBoardFriends(text); });
}

void SdkCallbackHelper::YMWatchVideoCallback(bool ok, SdkManager* facade)
{
    post(facade, [ok](SdkManager& m) { m.YMWatchVideoCallback(ok); });
}

void SdkCallbackHelper::ShowEnergyAdCallback(bool ok, SdkManager* facade)
{
    post(facade, [ok](SdkManager& m) { m.showEnergyAdCallback(ok); });
}

void SdkCallbackHelper::ShowExitDialogCallback(bool ok, SdkManager* facade)
{
    post(facade, [ok](SdkManager& m) { m.showExitDialogCallback(ok); });
}

void SdkCallbackHelper::OnAdShow(bool show, SdkManager* facade)
{
    post(facade, [show](SdkManager& m) { m.OnAdShow(show); });
}

void SdkCallbackHelper::OnRecStart(bool ok, SdkManager* facade)
{
    // The handler is looked up when the call runs, so one installed after posting still gets the
    // answer. It is not cleared here, so a second answer would call it again; with none installed
    // the answer is dropped.
    post(facade, [ok](SdkManager& m) {
        if (m.getOnRecStart()) m.getOnRecStart()(ok);
    });
}

void SdkCallbackHelper::OnRecStop(bool ok, SdkManager* facade)
{
    post(facade, [ok](SdkManager& m) {
        if (m.getOnRecStop()) m.getOnRecStop()(ok);
    });
}

void SdkCallbackHelper::OnRecDismiss(SdkManager* facade)
{
    // As with start and stop, a missing handler is skipped, since calling an empty std::function
    // throws.
    post(facade, [](SdkManager& m) {
        if (m.getOnRecDismiss()) m.getOnRecDismiss()();
    });
}

} // namespace pw::platform
