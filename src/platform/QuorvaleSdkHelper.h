// The phone's adapter: every request becomes a call of the app's Java side
// through JavaHelper, and the Java side answers through the facade's listener.
// A login that gets no answer within three seconds counts as refused, and an
// answer that comes later is still taken.
#pragma once

#include <string>

#include "platform/SdkHelper.h"

namespace pw::platform {

class QuorvaleSdkHelper : public SdkHelper {
public:
    static constexpr const char* kLeaderboardId = "palewayfare_leaderboard";
    static constexpr float kLoginTimeout = 3.0f;
    static constexpr const char* kLoginTimerKey = "skip login";

    static QuorvaleSdkHelper* create();
    ~QuorvaleSdkHelper() override;

    const std::string& getLeaderboardId() const { return _leaderboardId; }
    // The part of a path after its last "/" (else its last "\"), or the whole.
    static std::string fileNameOf(const std::string& path);
    // chapter * 10000 + level * 100 + section of the player's check point.
    static int getLeaderboardScore();

    void SdkOnEnter() override;
    bool StartLogin() override;
    void LoginCallback(bool ok, const std::string& answer) override;
    bool Upload(const std::string& path) override;
    void Download() override;
    void DownloadCallback(bool ok, const std::string& text) override;
    bool PlayAdVideo() override;
    void PlayVideoCallback(bool ok) override;
    void ShareDownload() override;
    void Achieve(const std::string& name) override;
    bool ShowAchievements() override;
    void showMoreApp() override;
    void showInterstitial() override;
    void putLBoard() override;
    void queryForLBoardWorld(int a, int b) override;
    void queryForLBoardLocation(int a, int b) override;
    void queryForLBoardFriends(int a, int b) override;
    void ResultforLBoardWorld(const std::string& text, const BoardHandler& handler) override;
    void ResultforLBoardLocation(const std::string& text, const BoardHandler& handler) override;
    void ResultforLBoardFriends(const std::string& text, const BoardHandler& handler) override;
    bool TurnToDownloadPage() override;

protected:
    QuorvaleSdkHelper() = default;

private:
    std::string _leaderboardId;
};

} // namespace pw::platform
