/*
 * Passes each call on to one of three singletons: the services facade, the UI manager or the
 * application controller. Both link classes add no fields of their own, and each call looks its
 * singleton up afresh, so constructing a link here touches none of them. Arguments go through
 * unchanged, and only the platform user id comes back as a result.
 */
#include "app/ServicesLink.h"

#include "app/AppController.h"
#include "platform/SdkManager.h"
#include "ui/UIManager.h"

namespace pw {

namespace {

platform::SdkManager& services()
{
    return platform::SdkManager::getInstance();
}

UIManager& ui()
{
    return UIManager::getInstance();
}

} // namespace

void ServicesLink::sdkOnEnter() { services().SdkOnEnter(); }
void ServicesLink::sdkOnBackground() { services().SdkOnBackGround(); }
void ServicesLink::sdkOnForeground() { services().SdkOnForeground(); }
void ServicesLink::startLogin() { services().StartLogin(); }
void ServicesLink::finishLevel(bool force) { services().FinishLevel(force); }
void ServicesLink::failLevel(bool force) { services().FailLevel(force); }

void ServicesLink::restart() { AppController::getInstance()->restart(); }
void ServicesLink::exit() { AppController::getInstance()->exit(); }
// The seam's call carries no argument, so the controller's flag is fixed to true here.
void ServicesLink::recoverGame() { AppController::getInstance()->recoverGame(true); }
void ServicesLink::showExitConfirmation() { ui().checkExit(); }
// Nothing else here stops this loading but onLoginFinished, so each reported start needs a
// reported end.
void ServicesLink::onLoginStarted() { ui().startLoading(); }
void ServicesLink::onLoginFinished() { ui().stopLoading(); }

void ServicesLink::showAchievementList(const std::vector<std::pair<std::string, bool>>& achievements)
{
    ui().showAchievementList(achievements);
}

void ServicesLink::showNotice(const std::string& key, const std::string& detail)
{
    ui().showNotice(key, detail);
}

std::string UserDataLink::getPlatformUserId() const
{
    return services().getUserId();
}

void UserDataLink::reportAchievement(const std::string& name)
{
    services().Achieve(name);
}

void UserDataLink::uploadUserFile(const std::string& path)
{
    services().Upload(path);
}

void UserDataLink::updateCoinsViews(int coins)
{
    ui().updateCoinsView(coins);
}

void UserDataLink::updateEnergyViews(int energy)
{
    ui().updateEneryView(energy);
}

} // namespace pw
