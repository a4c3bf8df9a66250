/*
 * Runs the frame loop and keeps scene changes out of the middle of a frame. The stack methods edit
 * only _sceneStack and park outgoing scenes in _retiring; applySceneChange, called first in
 * mainLoop, compares the top of the stack with _runningScene and does the exits, cleanups and
 * enters. A scene can hold two references here, one for its stack or retiring slot and one for
 * running, and each is released separately.
 */
#include "engine/core/Director.h"

#include <algorithm>

#include "engine/actions/ActionManager.h"
#include "engine/base/Log.h"
#include "engine/base/ReleasePool.h"
#include "engine/core/RenderQueue.h"
#include "engine/core/Scene.h"
#include "engine/core/Scheduler.h"
#include "engine/events/EventDispatcher.h"

namespace pw {

Director* Director::getInstance()
{
    // Never destroyed: nodes released during static destruction would otherwise
    // reach a scheduler that is already gone.
    static Director* instance = new Director();
    return instance;
}

Director::Director()
    : _scheduler(std::make_unique<Scheduler>()),
      _actionManager(std::make_unique<ActionManager>()),
      _eventDispatcher(std::make_unique<EventDispatcher>())
{
    // The action manager is stepped as an ordinary scheduler target, so the single scheduler
    // update in mainLoop drives both.
    ActionManager* actions = _actionManager.get();
    _scheduler->scheduleUpdate(actions, Scheduler::kPriorityActions, false,
                               [actions](float dt) { actions->update(dt); });
}

// Defined here because the header only forward declares the services, and unique_ptr needs their
// complete types to delete them.
Director::~Director() = default;

// ---- scene stack ---------------------------------------------------------------------

void Director::runWithScene(Scene* scene)
{
    if (!scene) return;
    if (!_sceneStack.empty()) {
        logWarning("runWithScene called with a scene already running; replacing it");
        replaceScene(scene);
        return;
    }
    pushScene(scene);
}

void Director::replaceScene(Scene* scene)
{
    if (!scene) return;
    if (_sceneStack.empty()) {
        pushScene(scene);
        return;
    }
    // The new scene is retained before it takes the slot. The old one keeps its reference through
    // _retiring, so a scene can replace itself from its own update and still finish that call.
    scene->retain();
    Scene* old = _sceneStack.back();
    _sceneStack.back() = scene;
    retireScene(old);
}

void Director::pushScene(Scene* scene)
{
    if (!scene) return;
    scene->retain();
    _sceneStack.push_back(scene);
}

void Director::popScene()
{
    if (_sceneStack.empty()) return;
    Scene* old = _sceneStack.back();
    _sceneStack.pop_back();
    retireScene(old);
    // This only sets a flag. The popped scene stays in _runningScene until the next
    // applySceneChange.
    if (_sceneStack.empty()) end();
}

void Director::popToRootScene()
{
    while (_sceneStack.size() > 1) {
        Scene* old = _sceneStack.back();
        _sceneStack.pop_back();
        retireScene(old);
    }
}

Scene* Director::getTopScene() const
{
    return _sceneStack.empty() ? nullptr : _sceneStack.back();
}

void Director::retireScene(Scene* scene)
{
    // The stack's reference moves to the retiring list until the change is applied.
    _retiring.push_back(scene);
}

void Director::applySceneChange()
{
    Scene* target = getTopScene();
    // Both tests are needed: pushing and popping a scene within one frame leaves the top unchanged
    // but still puts a reference in _retiring.
    if (target == _runningScene && _retiring.empty()) return;

    auto inStack = [this](Scene* s) {
        return std::find(_sceneStack.begin(), _sceneStack.end(), s) != _sceneStack.end();
    };

    // The old scene leaves completely before the new one enters.
    if (_runningScene && _runningScene != target) {
        Scene* old = _runningScene;
        _runningScene = nullptr;
        old->onExit();
        // A scene covered by a push is still on the stack, so it exits but keeps its paused
        // schedules and actions for its return.
        if (!inStack(old)) old->cleanup();
        old->release();
    }
    // Scenes that left the stack without ever running (pushed and popped within one
    // frame) never entered, so they only need their schedules and actions dropped.
    std::vector<Scene*> retiring;
    // Swapping into a local list keeps the loop valid if a hook retires another scene; that one
    // waits for the next change.
    retiring.swap(_retiring);
    for (Scene* s : retiring) {
        if (!inStack(s) && s != target && !s->isRunning()) s->cleanup();
        s->release();
    }
    if (target && target != _runningScene) {
        target->retain();
        _runningScene = target;
        target->onEnter();
    }
}

// ---- the loop ------------------------------------------------------------------------------

void Director::setAnimationInterval(float seconds)
{
    if (seconds > 0.0f) _animationInterval = seconds;
}

void Director::mainLoop(float dt)
{
    if (!_animationRunning) return;
    applySceneChange();
    _scheduler->update(dt);
    drawScene();
    ++_totalFrames;
    // Drained last, so objects autoreleased during the step survive until drawing is done.
    ReleasePool::getInstance().clear();
}

void Director::drawScene()
{
    if (!_renderQueue) return;
    _renderQueue->beginFrame();
    if (_runningScene) _runningScene->visit(*_renderQueue, AffineTransform::IDENTITY);
    _renderQueue->endFrame();
}

void Director::reset()
{
    if (_runningScene) {
        Scene* running = _runningScene;
        _runningScene = nullptr;
        running->onExit();
        running->release();
    }
    // Both lists are emptied before any cleanup runs, so a hook that asks for the stack finds it
    // empty.
    std::vector<Scene*> scenes;
    scenes.swap(_sceneStack);
    for (Scene* s : _retiring) scenes.push_back(s);
    _retiring.clear();
    for (Scene* s : scenes) {
        s->cleanup();
        s->release();
    }
    _actionManager->removeAllActions();
    _eventDispatcher->cancelAllTouches();
    _eventDispatcher->removeAllEventListeners();
    ReleasePool::getInstance().clear();
    _view = View();
    _animationInterval = kDefaultFrameInterval;
    _totalFrames = 0;
    _animationRunning = true;
    _endRequested = false;
}

} // namespace pw
