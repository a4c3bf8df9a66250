#include "app/GameScene.h"

#include "app/AppController.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerKeyboard.h"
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

bool GameScene::initWithMode(GameMode mode)
{
    if (!Scene::init()) return false;
    _mode = mode;
    EventListenerKeyboard* keys = EventListenerKeyboard::create();
    keys->onKeyPressed = [](KeyCode key, Event*) {
        if (key == KeyCode::KEY_BACK) AppController::getInstance()->exitGame(false);
    };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, this);
    return true;
}

void GameScene::onEnter()
{
    Scene::onEnter();
    Universe::getInstance()->initialize(this, _mode);
    AppController::getInstance()->playGameBGM();
}

void GameScene::onExit()
{
    // Nothing is ever pushed over a level (its dialogs are nodes in it), so
    // leaving the running state means the level is over.
    Universe* universe = Universe::getInstance();
    if (universe->getScene() == this) universe->finalize();
    Scene::onExit();
}

} // namespace pw
