// The application's side of the services facade: the controller's lifecycle
// and level hooks reach the facade (ServicesSeam), the facade's answers reach
// the application and the UI manager (SdkGameSeam), and the user data store
// hears of the signed-in player and tells the facade and the counters on
// screen (UserDataLink). All installed at launch.
#pragma once

#include "app/AppSeams.h"
#include "persistence/UserDataSeam.h"
#include "platform/SdkGameSeam.h"

namespace pw {

class ServicesLink final : public ServicesSeam, public platform::SdkGameSeam {
public:
    // ServicesSeam
    void sdkOnEnter() override;
    void sdkOnBackground() override;
    void sdkOnForeground() override;
    void startLogin() override;
    void finishLevel(bool force) override;
    void failLevel(bool force) override;

    // SdkGameSeam
    void restart() override;
    void exit() override;
    void recoverGame() override;
    void showExitConfirmation() override;
    void onLoginStarted() override;
    void onLoginFinished() override;
    void showAchievementList(const std::vector<std::pair<std::string, bool>>& achievements) override;
    void showNotice(const std::string& key, const std::string& detail) override;
};

class UserDataLink final : public UserDataSeam {
public:
    std::string getPlatformUserId() const override;
    void reportAchievement(const std::string& name) override;
    void uploadUserFile(const std::string& path) override;
    void updateCoinsViews(int coins) override;
    void updateEnergyViews(int energy) override;
};

} // namespace pw
