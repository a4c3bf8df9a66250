// The director owns the engine's clock and services (scheduler, action manager,
// event dispatcher, view) and the stack of scenes. One call of mainLoop() is one
// frame at a fixed step. Scene changes asked for during a frame take effect at
// the start of the next frame; see docs/engine-scene-stack.md for the exact order.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/base/Rect.h"
#include "engine/core/View.h"

namespace pw {

class ActionManager;
class EventDispatcher;
class RenderQueue;
class Scene;
class Scheduler;

class Director {
public:
    static constexpr float kDefaultFrameInterval = 1.0f / 60.0f;

    static Director* getInstance();
    Director(const Director&) = delete;
    Director& operator=(const Director&) = delete;

    Scheduler* getScheduler() const { return _scheduler.get(); }
    ActionManager* getActionManager() const { return _actionManager.get(); }
    EventDispatcher* getEventDispatcher() const { return _eventDispatcher.get(); }

    // ---- view -------------------------------------------------------------------
    View& getView() { return _view; }
    const View& getView() const { return _view; }
    // The design size, the space scenes are laid out in.
    Size getWinSize() const { return _view.getDesignResolutionSize(); }
    Size getVisibleSize() const { return _view.getVisibleSize(); }
    Vec2 getVisibleOrigin() const { return _view.getVisibleOrigin(); }

    // ---- scene stack -----------------------------------------------------------------
    void runWithScene(Scene* scene);
    // The top scene is swapped for `scene` and cleaned up.
    void replaceScene(Scene* scene);
    // The top scene stays on the stack, paused (it exits), under `scene`.
    void pushScene(Scene* scene);
    // The top scene is removed and cleaned up; popping the last scene ends the director.
    void popScene();
    // Every scene above the root is removed and cleaned up.
    void popToRootScene();
    // The scene that is entered and running now (it lags a stack change by a frame).
    Scene* getRunningScene() const { return _runningScene; }
    // The scene that will run after the pending change, if any.
    Scene* getTopScene() const;
    std::size_t getSceneCount() const { return _sceneStack.size(); }

    // ---- the loop ------------------------------------------------------------------
    void setAnimationInterval(float seconds);
    float getAnimationInterval() const { return _animationInterval; }
    // One frame: pending scene change, scheduler step (actions first), drawing into the
    // render queue, then the release pool is drained. Does nothing while stopped.
    void mainLoop(float dt);
    void mainLoop() { mainLoop(_animationInterval); }
    // Draws the running scene into the render queue without stepping time.
    void drawScene();
    // Background: stop the frame loop; schedules and actions freeze until startAnimation.
    void stopAnimation() { _animationRunning = false; }
    void startAnimation() { _animationRunning = true; }
    bool isAnimationRunning() const { return _animationRunning; }
    // Asks the application to quit after the current frame.
    void end() { _endRequested = true; }
    bool isEndRequested() const { return _endRequested; }
    std::uint64_t getTotalFrames() const { return _totalFrames; }

    // The queue drawing goes into; null draws nothing (headless).
    void setRenderQueue(RenderQueue* queue) { _renderQueue = queue; }
    RenderQueue* getRenderQueue() const { return _renderQueue; }

    // Exits and releases every scene, clears schedules, actions and listeners and
    // restores the defaults; used at shutdown and between tests.
    void reset();

private:
    Director();
    ~Director();
    void applySceneChange();
    void retireScene(Scene* scene);

    std::unique_ptr<Scheduler> _scheduler;
    std::unique_ptr<ActionManager> _actionManager;
    std::unique_ptr<EventDispatcher> _eventDispatcher;
    View _view;
    std::vector<Scene*> _sceneStack;   // retained
    std::vector<Scene*> _retiring;     // left the stack, waiting to exit; retained
    Scene* _runningScene = nullptr;    // retained
    RenderQueue* _renderQueue = nullptr;
    float _animationInterval = kDefaultFrameInterval;
    std::uint64_t _totalFrames = 0;
    bool _animationRunning = true;
    bool _endRequested = false;
};

} // namespace pw
