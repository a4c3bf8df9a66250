#include "app/GameScene.h"

#include <string>

#include "app/AppController.h"
#include "app/ScreenText.h"
#include "data/ChapterLevelManager.h"
#include "engine/core/Director.h"
#include "engine/core/Layer.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerKeyboard.h"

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
    addChild(LayerColor::create(Color4B{8, 8, 8, 255}), -1);
    ChapterLevelManager& levels = ChapterLevelManager::getInstance();
    addScreenText(this,
                  "Level " + std::to_string(levels.getCurrentChapter()) + "-" +
                      std::to_string(levels.getCurrentLevel()) + ", section " +
                      std::to_string(levels.getCurrentSection()),
                  40.0f, Vec2{640, 400});
    addScreenText(this, "Escape to leave", 22.0f, Vec2{640, 300});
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
    AppController::getInstance()->playGameBGM();
}

} // namespace pw
