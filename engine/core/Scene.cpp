/*
 * Creates autoreleased scenes whose content size is the director's window size, read once during
 * init; a failed init yields null.
 */
#include "engine/core/Scene.h"

#include "engine/core/Director.h"

namespace pw {

Scene* Scene::create()
{
    Scene* scene = new Scene();
    if (scene->init()) {
        scene->autorelease();
        return scene;
    }
    delete scene;
    return nullptr;
}

bool Scene::init()
{
    if (!Node::init()) return false;
    setContentSize(Director::getInstance()->getWinSize());
    return true;
}

} // namespace pw
