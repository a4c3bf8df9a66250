#include "app/AppDelegate.h"

#include "app/AppController.h"
#include "app/RunDriver.h"
#include "app/GameLinks.h"
#include "app/StateDump.h"
#include "app/UniverseLevel.h"
#include "characters/CharacterFactory.h"
#include "data/ChapterLevelManager.h"
#include "engine/base/Log.h"
#include "world/Universe.h"
#include "input/ControllerManagerDesktop.h"
#include "engine/armature/ArmatureDataManager.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/Director.h"
#include "engine/core/Scheduler.h"

namespace pw::app {

std::vector<std::string> searchPathsForRoots(const std::vector<std::string>& roots)
{
    std::vector<std::string> paths;
    for (std::string root : roots) {
        if (!root.empty() && root.back() != '/') root += '/';
        paths.push_back(root);
        paths.push_back(root + "res/");
        paths.push_back(root + "animation/");
    }
    return paths;
}

AppDelegate::~AppDelegate()
{
    // The skeletal-animation store goes with the application.
    ArmatureDataManager::getInstance().clear();
}

GLContextAttributes AppDelegate::getGLContextAttributes()
{
    // RGBA 8888 with depth 24 and stencil 8: clipping needs the stencil.
    return GLContextAttributes{8, 8, 8, 8, 24, 8};
}

bool AppDelegate::onLaunch()
{
    Application* application = Application::getInstance();
    Director* director = Director::getInstance();
    if (!application->hasView()) {
        // Created at the old 4:3 size and then widened, as the game always has.
        if (!application->createView(kWindowTitle, Size{960.0f, 720.0f})) return false;
        application->setFrameSize(Size{1280.0f, 720.0f});
    }
    director->getView().setDesignResolutionSize(Size{1280.0f, 720.0f}, ResolutionPolicy::NoBorder);
    director->setAnimationInterval(1.0f / 60.0f);
    // Finished sound effects are retired once a frame.
    AudioEngine* audio = &AudioEngine::getInstance();
    director->getScheduler()->scheduleUpdate(audio, 0, false, [audio](float dt) { audio->update(dt); });
    AppController::getInstance()->setControllerManagerFactory(
        []() -> Ref* { return ControllerManagerDesktop::create(); });
    AppController* app = AppController::getInstance();
    // Map objects become characters and heroes from here on.
    CharacterFactory::install();
    static UniverseLevel level;
    app->setLevel(&level);
    installGameLinks();
    app->addPreloadStep([] { Universe::preloadEffectAnimation(); });
    // A level asked for on the command line whose maps are not there is a
    // failure to start, not a quiet fall back to the title.
    const ChapterLevelManager& levels = ChapterLevelManager::getInstance();
    if (_options.startChapter > 0 && !levels.canEnter(_options.startChapter, _options.startLevel, _options.startSection)) {
        logError(levels.describeMissingMaps(_options.startChapter, _options.startLevel, _options.startSection));
        return false;
    }
    app->setStartLevel(_options.startChapter, _options.startLevel, _options.startSection, _options.recover);
    app->enter();
    if (_options.runDriver) _options.runDriver->start();
    return true;
}

void AppDelegate::onEnterBackground()
{
    Director::getInstance()->stopAnimation();
    AppController::getInstance()->enterBackground();
}

void AppDelegate::onEnterForeground()
{
    Director::getInstance()->startAnimation();
    AppController::getInstance()->enterForeground();
}

void AppDelegate::onExit()
{
    if (!_options.dumpStateFile.empty() && !writeStateDump(_options.dumpStateFile)) {
        logWarning("--dump-state: could not write " + _options.dumpStateFile);
        _dumpFailed = true;
    }
    if (_options.runDriver && !_options.runDriver->finish()) _dumpFailed = true;
    AppController::getInstance()->exit();
    Director::getInstance()->getScheduler()->unscheduleUpdate(&AudioEngine::getInstance());
    // Before the platform closes SDL, which would pull the device from under the mixer.
    AudioEngine::getInstance().shutdown();
}

void AppDelegate::onScreenSizeChanged(int, int) {}

} // namespace pw::app
