// What the game hears from the app's Java side. The services facade registers
// one listener with JavaHelper; every method runs on the engine's main thread,
// in the order the Java side made the calls, with its own copies of the
// arguments. Strings are UTF-8; a null Java string arrives as "".
#pragma once

#include <string>

namespace pw::platform {

class JavaCallbackListener {
public:
    virtual ~JavaCallbackListener() = default;

    // An advertisement covers the game (sound off) and leaves it again.
    virtual void onAdShow() {}
    virtual void onAdDismiss() {}
    // The answer to login(): a JSON text with the user id under "unid".
    virtual void loginCallback(bool /*ok*/, const std::string& /*answer*/) {}
    virtual void uploadCallback(bool /*ok*/) {}
    // The cloud copy has (or has not) been written over the user file.
    virtual void downloadCallback(bool /*ok*/, const std::string& /*text*/) {}
    virtual void shareDownloadCallback(bool /*ok*/) {}
    // Leaderboard boards as JSON texts, answering the query of the same kind.
    virtual void resultforLBoardFriends(const std::string& /*board*/) {}
    virtual void resultforLBoardLocation(const std::string& /*board*/) {}
    virtual void resultforLBoardWorld(const std::string& /*board*/) {}
    virtual void YMWatchVideoCallback(bool /*ok*/) {}
    // Ends a pending energy advertisement.
    virtual void onShowEnergyAD(bool /*ok*/) {}
    // The player's answer to the platform's exit dialog.
    virtual void showExitDialogCallback(bool /*ok*/) {}
};

} // namespace pw::platform
