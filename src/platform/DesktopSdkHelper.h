// The desktop's adapter: there is no account, no cloud and no advertisement,
// so the services answer from the player's own file. Achievements are kept in
// it and listed on a screen of their own; the leaderboard's boards are the
// player's records per level; sharing and the store page open in the system's
// browser, and a dialog says so when nothing could open them.
#pragma once

#include <string>

#include <json/value.h>

#include "platform/SdkHelper.h"

namespace pw::platform {

class DesktopSdkHelper : public SdkHelper {
public:
    // The boards: 0 time played per level, 1 deaths, 2 jumps and flips.
    static constexpr int kBoardCount = 3;

    static DesktopSdkHelper* create();

    // Element 0 the player's own entry (the check point as its score), then
    // one entry per level with a record, in level order.
    static Json::Value buildLocalBoard(int board);

    void Achieve(const std::string& name) override;
    bool ShowAchievements() override;
    void queryForLBoardWorld(int a, int b) override;
    void queryForLBoardLocation(int a, int b) override;
    void queryForLBoardFriends(int a, int b) override;
    void ResultforLBoardWorld(const std::string& text, const BoardHandler& handler) override;
    void ResultforLBoardLocation(const std::string& text, const BoardHandler& handler) override;
    void ResultforLBoardFriends(const std::string& text, const BoardHandler& handler) override;
    std::string getBoardTitleKey(int board) const override;
    void ShareDownload() override;
    void ShareLocalImage(const std::string& path) override;
    void showMoreApp() override;
    bool TurnToDownloadPage() override;

protected:
    DesktopSdkHelper() = default;

private:
    // Opens the address in the browser; a dialog names it when that fails.
    // `done` (may be empty) hears whether it opened.
    void openPage(const std::string& url, std::function<void(bool)> done);
};

} // namespace pw::platform
