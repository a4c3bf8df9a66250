/*
 * Builds a scene from one flat dark layer; create() returns null if the base scene fails to
 * initialise, otherwise an autoreleased scene.
 */
#include "app/PlaceholderScene.h"

#include "engine/core/Director.h"
#include "engine/core/Layer.h"

namespace pw::app {

PlaceholderScene* PlaceholderScene::create()
{
    auto* scene = new PlaceholderScene();
    if (scene->init()) {
        scene->autorelease();
        return scene;
    }
    delete scene;
    return nullptr;
}

bool PlaceholderScene::init()
{
    if (!Scene::init()) return false;
    Director* director = Director::getInstance();
    LayerColor* backdrop = LayerColor::create(Color4B{24, 24, 28, 255});
    // Size and origin are read once, here; this class does not adjust the backdrop when the screen
    // changes size.
    backdrop->setContentSize(director->getVisibleSize());
    backdrop->setPosition(director->getVisibleOrigin());
    addChild(backdrop, -1, "backdrop");
    return true;
}

} // namespace pw::app
