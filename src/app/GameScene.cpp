// The game scene's enter and exit (the universe's life, the level start, the
// controller bus left clean) and its back key.
#include "app/GameScene.h"

#include "app/AppController.h"
#include "engine/core/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerKeyboard.h"
#include "framework/GameMessage.h"
#include "framework/MessageId.h"
#include "input/ControllerEventData.h"
#include "input/ControllerManager.h"
#include "platform/SdkManager.h"
#include "ui/ModalManager.h"
#include "ui/UIManager.h"
#include "world/Universe.h"

namespace pw {

GameScene* GameScene::create(GameMode mode)
{
    auto* scene = new GameScene();
    if (!scene->initWithMode(mode)) {
        delete scene;
        return nullptr;
    }
    scene->autorelease();
    return scene;
}

GameScene::~GameScene()
{
    if (!_listening) return;
    if (ControllerManager* manager = ModalManager::getControllerManager()) {
        manager->getMessageCenter()->unsubscribeAllMessages(this);
    }
}

bool GameScene::initWithMode(GameMode mode)
{
    if (!Scene::init()) return false;
    _mode = mode;
    setPosition(Director::getInstance()->getVisibleOrigin());
    EventListenerKeyboard* keys = EventListenerKeyboard::create();
    // On release: the press may still be on its way to a dialog that the same
    // key closes, and an open menu stops the release before it gets here.
    keys->onKeyReleased = [this](KeyCode key, Event*) {
        Universe* universe = Universe::getInstance();
        if (key == KeyCode::KEY_BACK && universe->getScene() == this) universe->pauseGame();
    };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, this);
    return true;
}

void GameScene::onEnter()
{
    Scene::onEnter();
    AppController::getInstance()->playGameBGM();
    Universe::getInstance()->initialize(this, _mode);
    if (ControllerManager* manager = ModalManager::getControllerManager()) {
        manager->getMessageCenter()->subscribeMessage(this, MessageId::ControlEvent,
                                                      [this](GameMessage* message) { onControlEvent(message); });
        _listening = true;
    }
    UIManager::getInstance().addClippingView(this);
}

void GameScene::onControlEvent(GameMessage* message)
{
    const auto* data = message ? message->getData<ControllerEventData>() : nullptr;
    if (!data || data->getKey() == ControllerKey::Pause) return;
    _levelStarted = true;
    platform::SdkManager::getInstance().StartLevel(true);
    if (ControllerManager* manager = ModalManager::getControllerManager()) {
        manager->getMessageCenter()->unsubscribeMessage(this, MessageId::ControlEvent);
    }
    _listening = false;
}

void GameScene::onExit()
{
    // Nothing is ever pushed over a level (its dialogs are nodes in it), so
    // leaving the running state means the level is over.
    Universe* universe = Universe::getInstance();
    if (universe->getScene() == this) universe->finalize();
    platform::SdkManager::getInstance().FailLevel(false);
    // Whatever the level left subscribed goes with it; the screens and dialogs
    // that listen after it subscribe again when they enter.
    if (ControllerManager* manager = ModalManager::getControllerManager()) {
        manager->getMessageCenter()->clearAllHandlers();
    }
    _listening = false;
    Scene::onExit();
}

} // namespace pw
