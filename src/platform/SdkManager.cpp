/*
 * Stands between the game and the platform adapters, passing requests down and answers back up.
 * Notifications go to each adapter through toEvery, while requests that one adapter can satisfy
 * stop at the first that accepts, through untilHandled. Where nobody accepts a login or an energy
 * ad, the facade answers with a failure itself, so the game is not left waiting. Answers reach the
 * adapters before the facade acts on them, because adapters update state it then relies on, such
 * as the user id or the reloaded save. Level reports share one tracked id that pairs starts with
 * ends.
 */
#include "platform/SdkManager.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "audio/AudioManager.h"
#include "data/ChapterLevelManager.h"
#include "data/DataManager.h"
#include "engine/base/Log.h"
#include "persistence/UserDataManager.h"
#include "platform/DesktopSdkHelper.h"
#include "platform/JavaHelper.h"
#include "platform/QuorvaleSdkHelper.h"
#include "platform/SdkCallbackHelper.h"

namespace pw::platform {
namespace {

// A reward's flag: a JSON true or a non-zero whole number.
bool rewardFlag(const Json::Value& entry, const char* key)
{
    // A missing key reads as JSON null and so as false, as does an entry that is not an object.
    // Numbers 1 and -1 give true, 0 gives false, and the text "true" gives false.
    const Json::Value& value = entry.isObject() ? entry[key] : Json::Value::nullSingleton();
    if (value.isBool()) return value.asBool();
    if (value.isInt()) return value.asInt() != 0;
    return false;
}

} // namespace

SdkManager& SdkManager::getInstance()
{
    // Never destroyed: Java callbacks may still be queued while the process ends.
    static SdkManager* instance = [] {
        // Nothing run in this initialiser may call getInstance(), because re-entering a static's
        // initialisation is undefined. The listener is registered after the facade is built, since
        // its callbacks need one.
        auto* facade = new SdkManager({createPlatformAdapter()});
        JavaHelper::setCallbackListener(&SdkCallbackHelper::getJavaListener());
        return facade;
    }();
    return *instance;
}

RefPtr<SdkHelper> SdkManager::createPlatformAdapter()
{
    const std::string bridge = JavaHelper::getBridge().getName();
    RefPtr<SdkHelper> adapter;
    // Only the exact name "jni" selects the Java adapter; any other bridge gets the desktop one.
    if (bridge == "jni") adapter = RefPtr<SdkHelper>(QuorvaleSdkHelper::create());
    else adapter = RefPtr<SdkHelper>(DesktopSdkHelper::create());
    return adapter;
}

SdkManager::SdkManager(std::vector<RefPtr<SdkHelper>> adapters) : _adapters(std::move(adapters))
{
    // Null adapters are dropped here, so the loops elsewhere can dereference without checking.
    std::erase_if(_adapters, [](const RefPtr<SdkHelper>& adapter) { return !adapter; });
    for (const RefPtr<SdkHelper>& adapter : _adapters) {
        adapter->setFacade(this);
        // Asked once, at construction: a later change in an adapter is not noticed. After the
        // first yes the remaining adapters are not asked.
        _recordingAvailable = _recordingAvailable || adapter->isRecordingAvailable();
    }
}

SdkManager::~SdkManager()
{
    for (const RefPtr<SdkHelper>& adapter : _adapters) {
        // The facade is still attached during SdkOnExit. It is detached afterwards because an
        // adapter referenced elsewhere can outlive this object.
        adapter->SdkOnExit();
        adapter->setFacade(nullptr);
    }
}

// The copied RefPtrs also keep the adapters alive until the loop ends. As the template's body is
// in this source file, it can be used only here.
template <typename Call>
void SdkManager::toEvery(Call call) const
{
    // A copy: an answer given inside a call must not see the list change under it.
    const std::vector<RefPtr<SdkHelper>> adapters = _adapters;
    for (const RefPtr<SdkHelper>& adapter : adapters) call(*adapter);
}

// The order of the list is the order of preference: adapters after the first that answers true are
// not asked. An empty list gives false.
template <typename Call>
bool SdkManager::untilHandled(Call call) const
{
    const std::vector<RefPtr<SdkHelper>> adapters = _adapters;
    for (const RefPtr<SdkHelper>& adapter : adapters) {
        if (call(*adapter)) return true;
    }
    return false;
}

std::string SdkManager::getCurrentLevelId()
{
    // This follows the player's current position, so the id of a started level is stored
    // separately and compared with it later.
    const ChapterLevelManager& levels = ChapterLevelManager::getInstance();
    return ChapterLevelManager::getSectionName(levels.getCurrentChapter(), levels.getCurrentLevel(),
                                               levels.getCurrentSection());
}

// ---- lifecycle ---------------------------------------------------------------------------

void SdkManager::SdkOnEnter()
{
    toEvery([](SdkHelper& a) { a.SdkOnEnter(); });
}

void SdkManager::SdkOnBackGround()
{
    toEvery([](SdkHelper& a) { a.SdkOnBackGround(); });
}

void SdkManager::SdkOnForeground()
{
    toEvery([](SdkHelper& a) { a.SdkOnForeground(); });
}

// ---- account and cloud save --------------------------------------------------------------

bool SdkManager::StartLogin()
{
    if (untilHandled([](SdkHelper& a) { return a.StartLogin(); })) {
        // The game hears of a start only once an adapter has accepted the login.
        _game->onLoginStarted();
        return true;
    }
    // With no adapter willing, the request takes the path of a refused login, so the game still
    // gets onLoginFinished.
    LoginCallback(false, "");
    return false;
}

void SdkManager::LoginCallback(bool ok, const std::string& answer)
{
    // Adapters go first: the Java adapter sets or clears the user id here, and the test below
    // depends on it.
    toEvery([&](SdkHelper& a) { a.LoginCallback(ok, answer); });
    _game->onLoginFinished();
    // Only an answer that an adapter took, and that named somebody, opens the
    // cloud copy: a stray "ok" must not replace the player's file.
    if (ok && HasUser()) Download();
}

bool SdkManager::Upload(const std::string& path)
{
    // Without a signed-in user no adapter is called and the upload counts as not sent.
    if (!HasUser()) return false;
    bool sent = false;
    toEvery([&](SdkHelper& a) { sent = a.Upload(path); });
    return sent;
}

void SdkManager::UploadCallback(bool ok)
{
    toEvery([ok](SdkHelper& a) { a.UploadCallback(ok); });
}

void SdkManager::Download()
{
    if (!HasUser()) return;
    toEvery([](SdkHelper& a) { a.Download(); });
}

void SdkManager::DownloadCallback(bool ok, const std::string& text)
{
    toEvery([&](SdkHelper& a) { a.DownloadCallback(ok, text); });
    // The restart follows the adapters, which have reloaded the save by then, and it happens for a
    // failed download too.
    _game->restart();
}

// ---- level analytics ---------------------------------------------------------------------

void SdkManager::StartLevel(bool force)
{
    if (_levelTracked) {
        // Without force, a level already being tracked stays the tracked one, even if the player
        // has moved to another.
        if (!force) return;
        // The forced start first reports the old level as failed, so its start does not stay open.
        // The id is copied because a call made inside an adapter could change the member.
        const std::string abandoned = _trackedLevelId;
        toEvery([&](SdkHelper& a) { a.FailLevel(abandoned); });
        _levelTracked = false;
    }
    _trackedLevelId = getCurrentLevelId();
    _levelTracked = true;
    const std::string id = _trackedLevelId;
    toEvery([&](SdkHelper& a) { a.StartLevel(id); });
}

void SdkManager::FinishLevel(bool force)
{
    closeLevel(force, true);
}

void SdkManager::FailLevel(bool force)
{
    closeLevel(force, false);
}

// Suppose level A is tracked and the player is now in B. With force, A is reported failed, then B
// started and closed; without force, nothing is reported and A stays tracked.
void SdkManager::closeLevel(bool force, bool finished)
{
    if (_levelTracked && _trackedLevelId == getCurrentLevelId()) {
        const std::string id = _trackedLevelId;
        if (finished) toEvery([&](SdkHelper& a) { a.FinishLevel(id); });
        else toEvery([&](SdkHelper& a) { a.FailLevel(id); });
        _levelTracked = false;
        _trackedLevelId.clear();
        return;
    }
    // Not tracked: with force, the level is reported as started and then closed.
    if (!force) return;
    StartLevel(true);
    // StartLevel has just stored the current id, so this second pass takes the branch above.
    // Passing false for force keeps the recursion to one step.
    closeLevel(false, finished);
}

// ---- advertisements ------------------------------------------------------------------------

bool SdkManager::PlayAdVideo()
{
    return untilHandled([](SdkHelper& a) { return a.PlayAdVideo(); });
}

void SdkManager::PlayVideoCallback(bool ok)
{
    toEvery([ok](SdkHelper& a) { a.PlayVideoCallback(ok); });
}

void SdkManager::showInterstitial()
{
    toEvery([](SdkHelper& a) { a.showInterstitial(); });
}

void SdkManager::showEnergyAd(FlagHandler handler)
{
    // Stored before any adapter is asked, so an answer given during the request finds its handler.
    _onEnergyAdFinish = std::move(handler);
    if (!untilHandled([](SdkHelper& a) { return a.showEnergyAd(); })) showEnergyAdCallback(false);
}

void SdkManager::showEnergyAdCallback(bool ok)
{
    if (_onEnergyAdFinish) {
        // The handler is taken out before it runs, because it may request another ad and store a
        // new handler, which clearing afterwards would erase. The explicit null is needed as a
        // moved-from std::function is in an unspecified state. A repeated answer then finds no
        // handler, though the adapters still hear it.
        FlagHandler finish = std::move(_onEnergyAdFinish);
        _onEnergyAdFinish = nullptr;
        finish(ok);
    }
    toEvery([ok](SdkHelper& a) { a.showEnergyAdCallback(ok); });
}

void SdkManager::OnAdShow(bool show)
{
    // Repeats are ignored and shows are not counted: after two shows, the first dismissal turns
    // the sound back on.
    if (show == _adCoversGame) return;
    _adCoversGame = show;
    AudioManager::getInstance().setEnable(!show);
}

void SdkManager::YMrequestVideoAd(bool flag)
{
    toEvery([flag](SdkHelper& a) { a.YMrequestVideoAd(flag); });
}

void SdkManager::YMshowVideoAd()
{
    toEvery([](SdkHelper& a) { a.YMshowVideoAd(); });
}

void SdkManager::YMWatchVideoCallback(bool ok)
{
    toEvery([ok](SdkHelper& a) { a.YMWatchVideoCallback(ok); });
}

// ---- sharing, achievements, leaderboard -------------------------------------------------------

void SdkManager::ShareLocalImage(const std::string& path)
{
    toEvery([&](SdkHelper& a) { a.ShareLocalImage(path); });
}

void SdkManager::ShareDownload()
{
    toEvery([](SdkHelper& a) { a.ShareDownload(); });
}

void SdkManager::ShareDownloadCallback(bool ok)
{
    // Adapters hear both outcomes; only a success goes on to the daily reward check.
    toEvery([ok](SdkHelper& a) { a.ShareDownloadCallback(ok); });
    if (!ok) return;
    if (UserDataManager::getInstance().checkTodayShareDownloadReward()) {
        logInfo("share reward today");
        grantReward("share_reward");
    } else {
        logInfo("share reward today already");
    }
}

void SdkManager::grantReward(const std::string& name)
{
    const Json::Value& entry = DataManager::getInstance()->getRoot()[name];
    // A name missing from the catalogue also ends here, before any player data is touched.
    if (!entry.isObject()) {
        logWarning("reward \"" + name + "\" is not in the catalogue; nothing granted");
        return;
    }
    UserDataManager& user = UserDataManager::getInstance();
    const Json::Value& coins = entry["coins"];
    // The finite test keeps out NaN and infinity, and the clamp comes before the cast because
    // converting an out-of-range double to int is undefined. So 2.9 grants 2 coins, and 3000000000
    // grants 2147483647.
    if (coins.isNumeric() && std::isfinite(coins.asDouble())) {
        const double amount = std::clamp(coins.asDouble(), static_cast<double>(INT_MIN), static_cast<double>(INT_MAX));
        user.addCoins(static_cast<int>(amount));
    }
    // The flag can only switch the option on; an entry without it leaves the player's setting
    // alone.
    if (rewardFlag(entry, "auto_recover")) user.setAutoRecover(true);
    if (rewardFlag(entry, "recover_game")) _game->recoverGame();
    const Json::Value& skin = entry["skin_index"];
    // Only skins 1 to 3 can be granted. One the player already owns is skipped entirely, so the
    // skin being worn does not change.
    if (skin.isInt() && skin.asInt() >= 1 && skin.asInt() <= 3 && !user.hasSkin(skin.asInt())) {
        user.buySkin(skin.asInt());
        user.setSkinIndex(skin.asInt());
    }
    // A single save request after all the parts covers the whole reward.
    user.saveRegularly();
}

void SdkManager::Achieve(const std::string& name)
{
    toEvery([&](SdkHelper& a) { a.Achieve(name); });
}

bool SdkManager::ShowAchievements()
{
    return untilHandled([](SdkHelper& a) { return a.ShowAchievements(); });
}

void SdkManager::putLBoard()
{
    toEvery([](SdkHelper& a) { a.putLBoard(); });
}

void SdkManager::queryForLBoardWorld(int a, int b)
{
    toEvery([a, b](SdkHelper& h) { h.queryForLBoardWorld(a, b); });
}

void SdkManager::queryForLBoardLocation(int a, int b)
{
    toEvery([a, b](SdkHelper& h) { h.queryForLBoardLocation(a, b); });
}

void SdkManager::queryForLBoardFriends(int a, int b)
{
    toEvery([a, b](SdkHelper& h) { h.queryForLBoardFriends(a, b); });
}

void SdkManager::ResultforLBoardWorld(const std::string& text)
{
    // Copied so the function stays valid through the loop even if the screen replaces or removes
    // its handler meanwhile. An empty handler may be passed on, as passBoard checks for it.
    const BoardHandler handler = _boardHandler;
    toEvery([&](SdkHelper& a) { a.ResultforLBoardWorld(text, handler); });
}

void SdkManager::ResultforLBoardLocation(const std::string& text)
{
    const BoardHandler handler = _boardHandler;
    toEvery([&](SdkHelper& a) { a.ResultforLBoardLocation(text, handler); });
}

void SdkManager::ResultforLBoardFriends(const std::string& text)
{
    const BoardHandler handler = _boardHandler;
    toEvery([&](SdkHelper& a) { a.ResultforLBoardFriends(text, handler); });
}

std::string SdkManager::getBoardTitleKey(int board) const
{
    // The first adapter with a non-empty key wins, so list order matters here as well.
    for (const RefPtr<SdkHelper>& adapter : _adapters) {
        std::string key = adapter->getBoardTitleKey(board);
        if (!key.empty()) return key;
    }
    return {};
}

// ---- the rest ---------------------------------------------------------------------------------

void SdkManager::showMoreApp()
{
    toEvery([](SdkHelper& a) { a.showMoreApp(); });
}

void SdkManager::showMessageEnterSelect()
{
    toEvery([](SdkHelper& a) { a.showEnterSelect(); });
}

bool SdkManager::TurnToDownloadPage()
{
    if (untilHandled([](SdkHelper& a) { return a.TurnToDownloadPage(); })) return true;
    // Nothing could show the page: the player hears so, rather than nothing.
    _game->showNotice("open_failed", "");
    return false;
}

void SdkManager::CountEvent(const std::string& event, const std::string& label)
{
    toEvery([&](SdkHelper& a) { a.CountEvent(event, label); });
}

void SdkManager::showExitDialog()
{
    // The game's own dialog appears only when no adapter shows one, so the player is not asked
    // twice.
    if (!untilHandled([](SdkHelper& a) { return a.showExitDialog(); })) _game->showExitConfirmation();
}

void SdkManager::showExitDialogCallback(bool ok)
{
    // Adapters hear the answer before the game is told to exit, and a "no" goes no further than
    // them.
    toEvery([ok](SdkHelper& a) { a.showExitDialogCallback(ok); });
    if (ok) _game->exit();
}

void SdkManager::StartRecording(FlagHandler handler)
{
    untilHandled([](SdkHelper& a) { return a.StartRec(); });
    // Kept until the next StartRecording replaces it; SdkCallbackHelper::OnRecStart fetches it
    // when its posted call runs.
    _onRecStart = std::move(handler);
}

void SdkManager::StopRecording(FlagHandler handler)
{
    // Stopping goes to each adapter, because the facade does not remember which one accepted the
    // start.
    toEvery([](SdkHelper& a) { a.StopRec(); });
    _onRecStop = std::move(handler);
}

} // namespace pw::platform
