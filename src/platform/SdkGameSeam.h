// What the services facade needs from the game above it: the application flow
// that a platform answer moves (a restart after a cloud download, the exit, a
// rewarded recovery), the game's own exit confirmation, the spinner around a
// login, and the screens the desktop's local services show. The application
// installs the real one; these defaults do nothing.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace pw::platform {

class SdkGameSeam {
public:
    virtual ~SdkGameSeam() = default;

    virtual void restart() {}
    virtual void exit() {}
    virtual void recoverGame() {}
    // The game's own "quit?" dialog, for a platform without one.
    virtual void showExitConfirmation() {}
    virtual void onLoginStarted() {}
    virtual void onLoginFinished() {}
    // Every achievement of the catalogue by name, and whether it was earned.
    virtual void showAchievementList(const std::vector<std::pair<std::string, bool>>& /*achievements*/) {}
    // A short message: the localized strings of `key` (as a dialog's), with `detail` after its content.
    virtual void showNotice(const std::string& /*key*/, const std::string& /*detail*/) {}
};

} // namespace pw::platform
