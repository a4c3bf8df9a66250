#include "app/MainScene.h"

#include "app/AppController.h"
#include "app/ScreenText.h"
#include "engine/core/Director.h"
#include "engine/core/Layer.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerKeyboard.h"
#include "engine/events/EventListenerTouch.h"

namespace pw {

MainScene* MainScene::create()
{
    auto* scene = new MainScene();
    if (!scene->init()) {
        delete scene;
        return nullptr;
    }
    scene->autorelease();
    return scene;
}

bool MainScene::init()
{
    if (!Scene::init()) return false;
    addChild(LayerColor::create(Color4B{16, 16, 20, 255}), -1);
    addScreenText(this, "Pale Wayfare", 64.0f, Vec2{640, 420});
    addScreenText(this, "press any key", 24.0f, Vec2{640, 280});

    auto go = [] { AppController::getInstance()->enterSelect(); };
    EventListenerKeyboard* keys = EventListenerKeyboard::create();
    keys->onKeyPressed = [go](KeyCode, Event*) { go(); };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, this);
    EventListenerTouchOneByOne* touch = EventListenerTouchOneByOne::create();
    touch->onTouchBegan = [](Touch*, Event*) { return true; };
    touch->onTouchEnded = [go](Touch*, Event*) { go(); };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(touch, this);
    return true;
}

} // namespace pw
