/*
 * Connects the UI manager, the application controller, the SDK manager and the user data store
 * through link objects.
 */
#include "app/GameLinks.h"

#include <memory>

#include "app/AppController.h"
#include "app/ServicesLink.h"
#include "app/UIGameLink.h"
#include "persistence/UserDataManager.h"
#include "platform/SdkManager.h"
#include "ui/UIManager.h"

namespace pw {

void installGameLinks()
{
    // Static, because the managers are handed plain pointers to these links, which must stay valid
    // after the call returns.
    static UIGameLink uiLink;
    static ServicesLink servicesLink;
    AppController* app = AppController::getInstance();
    UIManager::getInstance().setGameSeam(&uiLink);
    app->setDialogs(&uiLink);
    platform::SdkManager::getInstance().setGameSeam(&servicesLink);
    app->setServices(&servicesLink);
    // Before the preload reads the player's file.
    UserDataManager::getInstance().setSeam(std::make_unique<UserDataLink>());
}

} // namespace pw
