#include "app/SelectScene.h"

#include <string>

#include "app/AppController.h"
#include "app/ScreenText.h"
#include "data/ChapterLevelManager.h"
#include "engine/core/Director.h"
#include "engine/core/Layer.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerKeyboard.h"
#include "engine/events/EventListenerTouch.h"

namespace pw {

SelectScene* SelectScene::create(bool fromMain)
{
    auto* scene = new SelectScene();
    if (!scene->initWithEntry(fromMain)) {
        delete scene;
        return nullptr;
    }
    scene->autorelease();
    return scene;
}

void SelectScene::preloadButtons() {}

bool SelectScene::initWithEntry(bool)
{
    if (!Scene::init()) return false;
    addChild(LayerColor::create(Color4B{20, 22, 30, 255}), -1);
    _text = Node::create();
    addChild(_text);

    auto play = [] { AppController::getInstance()->enterGame(GameMode::Normal, true); };
    EventListenerKeyboard* keys = EventListenerKeyboard::create();
    keys->onKeyPressed = [play](KeyCode key, Event*) {
        if (key == KeyCode::KEY_ENTER || key == KeyCode::KEY_KP_ENTER || key == KeyCode::KEY_SPACE) play();
        if (key == KeyCode::KEY_BACK) AppController::getInstance()->exit();
    };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, this);
    EventListenerTouchOneByOne* touch = EventListenerTouchOneByOne::create();
    touch->onTouchBegan = [](Touch*, Event*) { return true; };
    touch->onTouchEnded = [play](Touch*, Event*) { play(); };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(touch, this);
    return true;
}

void SelectScene::onEnter()
{
    Scene::onEnter();
    // Entered again after a level is left: show where the player now stands.
    refresh();
    AppController::getInstance()->playSelectBGM();
}

void SelectScene::refresh()
{
    ChapterLevelManager& levels = ChapterLevelManager::getInstance();
    levels.setCurrentChapterLevelByLatest();
    _text->removeAllChildren();
    addScreenText(_text, "Chapter " + std::to_string(levels.getCurrentChapter()) + ", level " +
                             std::to_string(levels.getCurrentLevel()),
                  40.0f, Vec2{640, 400});
    addScreenText(_text, levels.canEnter() ? "Enter to play, Escape to leave"
                                           : "this level's maps are not installed; Escape to leave",
                  22.0f, Vec2{640, 300});
}

} // namespace pw
