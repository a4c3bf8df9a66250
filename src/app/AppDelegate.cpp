#include "app/AppDelegate.h"

#include <filesystem>
#include <memory>
#include <system_error>

#include "app/AppController.h"
#include "app/AppUserDataSeam.h"
#include "audio/AudioManager.h"
#include "engine/platform/FileUtils.h"
#include "persistence/GameSettings.h"
#include "app/RunDriver.h"
#include "app/GameLinks.h"
#include "app/StateDump.h"
#include "app/UniverseLevel.h"
#include "characters/CharacterFactory.h"
#include "data/ChapterLevelManager.h"
#include "engine/base/Log.h"
#include "persistence/UserDataManager.h"
#include "world/Universe.h"
#include "input/ControllerManagerDesktop.h"
#include "engine/armature/ArmatureDataManager.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/Director.h"
#include "engine/core/Scheduler.h"
#include "persistence/UserDataManager.h"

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

std::string builtAssetRoot(const char* argv0)
{
    std::error_code ec;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) exe = std::filesystem::absolute(argv0, ec);
    return (exe.parent_path().parent_path() / "assets").string();
}

AppDelegate::~AppDelegate()
{
    // The skeletal-animation store goes with the application.
    ArmatureDataManager::getInstance().clear();
}

GLContextAttributes AppDelegate::getGLContextAttributes()
{
    // RGBA 8888 and nothing else: clips are cut by geometry and nothing draws
    // with depth. Without a depth or stencil buffer a software rasterizer
    // fills opaque layers on its fast path, several times cheaper.
    return GLContextAttributes{8, 8, 8, 8, 0, 0};
}

bool AppDelegate::onLaunch()
{
    Application* application = Application::getInstance();
    Director* director = Director::getInstance();
    if (!application->hasView()) {
        // Created at the old 4:3 size and then widened, as the game always has.
        if (!application->createView(kWindowTitle, Size{960.0f, 720.0f})) return false;
        application->setFrameSize(Size{1280.0f, 720.0f});
        applySettings(*application);
    }
    director->getView().setDesignResolutionSize(Size{1280.0f, 720.0f}, ResolutionPolicy::NoBorder);
    director->setAnimationInterval(1.0f / 60.0f);
    // Finished sound effects are retired once a frame.
    AudioEngine* audio = &AudioEngine::getInstance();
    director->getScheduler()->scheduleUpdate(audio, 0, false, [audio](float dt) { audio->update(dt); });
    AppController::getInstance()->setControllerManagerFactory(
        []() -> Ref* { return ControllerManagerDesktop::create(); });
    AppController* app = AppController::getInstance();
    UserDataManager::getInstance().setSeam(std::make_unique<AppUserDataSeam>());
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

void AppDelegate::applySettings(Application& application)
{
    PlatformBackend& backend = application.getBackend();
    if (_options.settings) {
        AudioManager::getInstance().setMusicVolume(_options.settings->get().musicVolume);
        AudioManager::getInstance().setEffectVolume(_options.settings->get().effectVolume);
        Universe::getInstance()->setReducedMotionPreset(_options.settings->get().reducedMotion);
    }
    // A headless run keeps its fixed frame, so that a replay always sees the same view.
    if (application.isHeadless()) return;
    if (_options.settings) {
        const GameSettings::Values& values = _options.settings->get();
        Size size{static_cast<float>(values.windowWidth), static_cast<float>(values.windowHeight)};
        if (_options.windowWidth > 0) {
            size = Size{static_cast<float>(_options.windowWidth), static_cast<float>(_options.windowHeight)};
        }
        if (size != Size{1280.0f, 720.0f}) application.setFrameSize(size);
        backend.setFullscreen(_options.fullscreen || values.fullscreen);
        backend.setControllerDeadZone(values.deadZone);
    } else if (_options.windowWidth > 0) {
        application.setFrameSize(
            Size{static_cast<float>(_options.windowWidth), static_cast<float>(_options.windowHeight)});
        backend.setFullscreen(_options.fullscreen);
    }
    FileUtils& files = FileUtils::getInstance();
    const std::string icon = files.fullPathForFilename(kWindowIcon);
    if (!icon.empty()) backend.setWindowIcon(icon);
    // The player's own controller mappings, read after the game's so that theirs win.
    const std::string mappings = files.getConfigPath() + kControllerMappingsFile;
    if (files.isFileExist(mappings)) backend.addControllerMappings(mappings);
    _launchWindow = readWindowState(application);
}

AppDelegate::WindowState AppDelegate::readWindowState(Application& application) const
{
    return WindowState{application.getBackend().getFrameSize(), application.getBackend().isFullscreen()};
}

void AppDelegate::keepWindowSettings(Application& application)
{
    // Only what the player changed during the run is kept: a size given on the
    // command line, or the launch's own sizing, is not.
    if (!_options.settings || application.isHeadless() || !application.hasView()) return;
    const WindowState now = readWindowState(application);
    if (now == _launchWindow) return;
    GameSettings::Values& values = _options.settings->edit();
    values.fullscreen = now.fullscreen;
    // A full-screen window is the desktop's size; the windowed size stays.
    const int width = static_cast<int>(now.size.width);
    const int height = static_cast<int>(now.size.height);
    if (!now.fullscreen && GameSettings::isWindowSize(width, height)) {
        values.windowWidth = width;
        values.windowHeight = height;
    }
    _options.settings->save();
}

void AppDelegate::keepReducedMotion()
{
    // The pause menu's switch writes the user file; the desktop settings
    // follow it, so that their preset never turns back what the player chose.
    if (!_options.settings || !UserDataManager::getInstance().isLoaded()) return;
    const bool chosen = Universe::getInstance()->isReducedMotionChosen();
    if (_options.settings->get().reducedMotion == chosen) return;
    _options.settings->edit().reducedMotion = chosen;
    _options.settings->save();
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
    if (Application* application = Application::getInstance()) keepWindowSettings(*application);
    keepReducedMotion();
    AppController::getInstance()->exit();
    Director::getInstance()->getScheduler()->unscheduleUpdate(&AudioEngine::getInstance());
    // Before the platform closes SDL, which would pull the device from under the mixer.
    AudioEngine::getInstance().shutdown();
}

void AppDelegate::onScreenSizeChanged(int, int) {}

} // namespace pw::app
