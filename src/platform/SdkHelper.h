// The base of the services facade's adapters: one virtual operation per
// request the game makes of a platform, each doing nothing by default. The
// operations that answer "handled" say whether this adapter took the request;
// the facade then stops asking the others. SdkManager hands every request to
// its adapters; an adapter answers through SdkCallbackHelper, on the main thread.
#pragma once

#include <functional>
#include <string>

#include "engine/base/Ref.h"

namespace pw::platform {

class SdkManager;

class SdkHelper : public Ref {
public:
    // The leaderboard screen's receiver: the friends, location and world boards
    // as JSON texts, only one of them non-empty per call.
    using BoardHandler = std::function<void(const std::string&, const std::string&, const std::string&)>;

    ~SdkHelper() override = default;

    // The facade this adapter belongs to; set when it is added.
    void setFacade(SdkManager* facade) { _facade = facade; }
    SdkManager* getFacade() const { return _facade; }
    bool getLoginPending() const { return _loginPending; }
    void setLoginPending(bool pending) { _loginPending = pending; }
    bool getVideoPlaying() const { return _videoPlaying; }
    void setVideoPlaying(bool playing) { _videoPlaying = playing; }

    virtual void SdkOnEnter() {}
    virtual void SdkOnBackGround() {}
    virtual void SdkOnForeground() {}
    virtual void SdkOnExit() {}
    virtual bool StartLogin() { return false; }
    virtual void LoginCallback(bool /*ok*/, const std::string& /*answer*/) {}
    virtual bool StartLogout() { return false; }
    virtual void LogoutCallback() {}
    virtual bool Upload(const std::string& /*path*/) { return false; }
    virtual void UploadCallback(bool /*ok*/) {}
    virtual void Download() {}
    virtual void DownloadCallback(bool /*ok*/, const std::string& /*text*/) {}
    virtual void LoadAd() {}
    virtual bool ShowAdMob() { return false; }
    virtual bool PlayAdVideo() { return false; }
    virtual void PlayVideoCallback(bool /*ok*/) {}
    virtual void showMoreApp() {}
    virtual void showInterstitial() {}
    virtual void CountEvent(const std::string& /*event*/, const std::string& /*label*/) {}
    virtual void StartLevel(const std::string& /*id*/) {}
    virtual void FinishLevel(const std::string& /*id*/) {}
    virtual void FailLevel(const std::string& /*id*/) {}
    virtual void ShareLocalImage(const std::string& /*path*/) {}
    virtual void ShareDownload() {}
    virtual void ShareDownloadCallback(bool /*ok*/) {}
    virtual void Achieve(const std::string& /*name*/) {}
    virtual bool ShowAchievements() { return false; }
    virtual bool isRecordingAvailable() { return false; }
    virtual bool StartRec() { return false; }
    virtual void StopRec() {}
    virtual void showEnterSelect() {}
    virtual void putLBoard() {}
    virtual void queryForLBoardWorld(int /*a*/, int /*b*/) {}
    virtual void queryForLBoardLocation(int /*a*/, int /*b*/) {}
    virtual void queryForLBoardFriends(int /*a*/, int /*b*/) {}
    virtual void ResultforLBoardWorld(const std::string& /*text*/, const BoardHandler& /*handler*/) {}
    virtual void ResultforLBoardLocation(const std::string& /*text*/, const BoardHandler& /*handler*/) {}
    virtual void ResultforLBoardFriends(const std::string& /*text*/, const BoardHandler& /*handler*/) {}
    virtual void YMrequestVideoAd(bool /*flag*/) {}
    virtual void YMshowVideoAd() {}
    virtual void YMWatchVideoCallback(bool /*ok*/) {}
    virtual bool showEnergyAd() { return false; }
    virtual void showEnergyAdCallback(bool /*ok*/) {}
    virtual bool showExitDialog() { return false; }
    virtual void showExitDialogCallback(bool /*ok*/) {}
    // The game's store page, for the invitation to rate it.
    virtual bool TurnToDownloadPage() { return false; }
    // The localized string key a leaderboard tab shows instead of the
    // layout's own (0 friends, 1 location, 2 world); "" keeps the layout's.
    virtual std::string getBoardTitleKey(int /*board*/) const { return {}; }

    // A board's answer handed to the leaderboard screen in its slot (0 friends,
    // 1 location, 2 world); the adapters' results all end here.
    static void passBoard(int board, const std::string& text, const BoardHandler& handler);

protected:
    SdkHelper() = default;

private:
    SdkManager* _facade = nullptr;
    bool _loginPending = false;
    bool _videoPlaying = false;
};

} // namespace pw::platform
