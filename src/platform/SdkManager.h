// The one door through which the game asks for platform services: login and
// cloud save, the leaderboard, achievements, advertisements, sharing, the exit
// confirmation and level analytics. Each request goes to the adapters in order;
// answers come back (on the main thread) to the operations of the same name,
// which apply them to the game: user data, audio, the application's flow.
//
// On a phone the adapter is QuorvaleSdkHelper, over the Java bridge; on
// desktop it is DesktopSdkHelper, which answers from the user file.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/RefPtr.h"
#include "platform/SdkGameSeam.h"
#include "platform/SdkHelper.h"

namespace pw::platform {

class SdkManager {
public:
    using FlagHandler = std::function<void(bool)>;
    using Handler = std::function<void()>;
    using BoardHandler = SdkHelper::BoardHandler;

    // Created on first use with the platform's adapter (the Java bridge's
    // when a JNI bridge is set, else the desktop's) and never replaced; its
    // Java callback listener is registered with JavaHelper then.
    static SdkManager& getInstance();
    // The adapter for the bridge in use.
    static RefPtr<SdkHelper> createPlatformAdapter();

    // A facade of its own with these adapters (tests).
    explicit SdkManager(std::vector<RefPtr<SdkHelper>> adapters);
    ~SdkManager();
    SdkManager(const SdkManager&) = delete;
    SdkManager& operator=(const SdkManager&) = delete;

    // Not owned; null goes back to a seam that does nothing.
    void setGameSeam(SdkGameSeam* seam) { _game = seam ? seam : &_noGame; }
    SdkGameSeam& getGameSeam() const { return *_game; }
    const std::vector<RefPtr<SdkHelper>>& getAdapters() const { return _adapters; }
    // Lets posted answers find out whether this facade still exists.
    std::weak_ptr<int> getLifeToken() const { return _lifeToken; }

    const FlagHandler& getOnRecStart() const { return _onRecStart; }
    void setOnRecStart(FlagHandler handler) { _onRecStart = std::move(handler); }
    const FlagHandler& getOnRecStop() const { return _onRecStop; }
    void setOnRecStop(FlagHandler handler) { _onRecStop = std::move(handler); }
    const Handler& getOnRecDismiss() const { return _onRecDismiss; }
    void setOnRecDismiss(Handler handler) { _onRecDismiss = std::move(handler); }
    const FlagHandler& getOnEnergyAdFinish() const { return _onEnergyAdFinish; }
    void setOnEnergyAdFinish(FlagHandler handler) { _onEnergyAdFinish = std::move(handler); }
    void setLeaderboardHandler(BoardHandler handler) { _boardHandler = std::move(handler); }

    const std::string& getUserId() const { return _userId; }
    void setUserId(const std::string& id) { _userId = id; }
    bool HasUser() const { return !_userId.empty(); }
    bool isRecordingAvailable() const { return _recordingAvailable; }
    bool isLevelTracked() const { return _levelTracked; }
    const std::string& getTrackedLevelId() const { return _trackedLevelId; }
    // "C_L_S" of the current chapter, level and section.
    static std::string getCurrentLevelId();

    // ---- lifecycle ---------------------------------------------------------------------
    void SdkOnEnter();
    void SdkOnBackGround();
    void SdkOnForeground();

    // ---- account and cloud save ------------------------------------------------------
    bool StartLogin();
    void LoginCallback(bool ok, const std::string& answer);
    // Only with a signed-in player; false otherwise or when no adapter sent it.
    bool Upload(const std::string& path);
    void UploadCallback(bool ok);
    void Download();
    void DownloadCallback(bool ok, const std::string& text);

    // ---- level analytics ------------------------------------------------------------
    void StartLevel(bool force);
    void FinishLevel(bool force);
    void FailLevel(bool force);

    // ---- advertisements ---------------------------------------------------------------
    bool PlayAdVideo();
    void PlayVideoCallback(bool ok);
    void showInterstitial();
    void showEnergyAd(FlagHandler handler);
    void showEnergyAdCallback(bool ok);
    // An advertisement covers the game: sound goes off, and comes back when it leaves.
    void OnAdShow(bool show);
    void ShowAdMobOnFree() {}
    void RequestForAdEnable() {}
    void YMrequestVideoAd(bool flag);
    void YMshowVideoAd();
    void YMWatchVideoCallback(bool ok);

    // ---- sharing, achievements, leaderboard ---------------------------------------------
    void ShareLocalImage(const std::string& path);
    void ShareDownload();
    void ShareDownloadCallback(bool ok);
    void Achieve(const std::string& name);
    bool ShowAchievements();
    void putLBoard();
    void queryForLBoardWorld(int a, int b);
    void queryForLBoardLocation(int a, int b);
    void queryForLBoardFriends(int a, int b);
    void ResultforLBoardWorld(const std::string& text);
    void ResultforLBoardLocation(const std::string& text);
    void ResultforLBoardFriends(const std::string& text);
    // The localized string key a board's tab shows instead of its own, or ""
    // (0 friends, 1 location, 2 world).
    std::string getBoardTitleKey(int board) const;

    // ---- the rest ---------------------------------------------------------------------
    void showMoreApp();
    void showMessageEnterSelect();
    // True when an adapter took it (and opened the page or told the player it
    // could not); otherwise the player is told here.
    bool TurnToDownloadPage();
    void CountEvent(const std::string& event, const std::string& label);
    void showExitDialog();
    void showExitDialogCallback(bool ok);
    void StartRecording(FlagHandler handler);
    void StopRecording(FlagHandler handler);

    // The daily share reward and other rewards: an entry of the catalogue.
    void grantReward(const std::string& entry);

private:
    template <typename Call>
    void toEvery(Call call) const;
    // Reports the tracked level as finished or failed and stops tracking it.
    void closeLevel(bool force, bool finished);
    template <typename Call>
    bool untilHandled(Call call) const;

    FlagHandler _onRecStart;
    FlagHandler _onRecStop;
    Handler _onRecDismiss;
    FlagHandler _onEnergyAdFinish;
    std::vector<RefPtr<SdkHelper>> _adapters;
    std::string _userId;
    bool _levelTracked = false;
    std::string _trackedLevelId;
    bool _recordingAvailable = false;
    BoardHandler _boardHandler;
    // Whether an advertisement holds the sound off, so that a second "shown"
    // or a "dismissed" without a "shown" cannot unbalance the audio's counter.
    bool _adCoversGame = false;

    SdkGameSeam _noGame;
    SdkGameSeam* _game = &_noGame;
    std::shared_ptr<int> _lifeToken = std::make_shared<int>(0);
};

} // namespace pw::platform
