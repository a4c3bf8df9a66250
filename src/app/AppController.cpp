/*
 * Moves the player between the title, selection and game screens and turns a level's outcome into
 * saved progress. The title or selection scene is the root of the scene stack and a level is
 * pushed on top, so leaving a level is a pop back to the root. An outcome method records its
 * result first, then goes on, directly or through a transition or dialog callback, to a method
 * ending in Now that changes the scene. Loading runs on a worker thread started by enter(), and
 * code that needs its results calls waitForPreloading() first. _screenState tells late or repeated
 * requests whether they still apply.
 */
#include "app/AppController.h"

#include <algorithm>
#include <functional>
#include <new>
#include <string>

#include "app/GameScene.h"
#include "app/MainScene.h"
#include "app/SelectScene.h"
#include "audio/AudioManager.h"
#include "data/ChapterLevelManager.h"
#include "data/DataManager.h"
#include "data/LocalizationManager.h"
#include "engine/assets/SpriteFrameCache.h"
#include "engine/assets/TextureCache.h"
#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/core/Scheduler.h"
#include "engine/platform/AtomicWrite.h"
#include "engine/platform/FileUtils.h"
#include "persistence/UserDataManager.h"
#include "ui/GameVedioPlayer.h"

namespace pw {

// The position matters: playSelectBGM asks for entry 0 and playGameBGM uses the chapter number
// itself as the index.
const char* const AppController::kMusicTable[kMusicCount] = {"menu", "chapter_1", "chapter_2", "chapter_3",
                                                             "chapter_4"};

AppController* AppController::getInstance()
{
    // Never destroyed: it is reached from scene callbacks until the very end.
    static AppController* instance = new AppController();
    return instance;
}

AppController::AppController() = default;

AppController::~AppController()
{
    // The worker uses this object's members, and destroying a std::thread that is still joinable
    // ends the program.
    waitForPreloading();
    if (_controllerManager) _controllerManager->release();
}

// ---- start-up ---------------------------------------------------------------------------

void AppController::enter()
{
    _services->sdkOnEnter();
    // The flag keeps a second enter() from scheduling the update twice; exit() clears it again.
    if (!_updateScheduled) {
        Director::getInstance()->getScheduler()->scheduleUpdate(this, 0, false, [this](float dt) { update(dt); });
        _updateScheduled = true;
    }
    if (!_controllerManager && _controllerFactory) _controllerManager = _controllerFactory();
    // The worker walks _preloadSteps without further coordination here, so steps have to be added
    // before this call.
    preloadOnce();
    // A start chapter of 0 means none was asked for. When the level cannot be entered, the title
    // screen opens as usual.
    if (_startChapter > 0 && enterLevelDirectly(_startChapter, _startLevel, _startSection, _startRecover)) return;
    enterMain();
}

// Only remembers the request; enter() acts on it, so this has to be called earlier.
void AppController::setStartLevel(int chapter, int level, int section, bool recover)
{
    _startChapter = chapter;
    _startLevel = level;
    _startSection = section;
    _startRecover = recover;
}

bool AppController::enterLevelDirectly(int chapter, int level, int section, bool recover)
{
    // This blocks until the worker is done, because the map check and the progress below depend on
    // what it loads.
    waitForPreloading();
    ChapterLevelManager& levels = ChapterLevelManager::getInstance();
    if (!levels.canEnter(chapter, level, section)) {
        logWarning(levels.describeMissingMaps(chapter, level, section));
        return false;
    }
    UserDataManager& user = UserDataManager::getInstance();
    const int index = DataManager::convertChapterLevelToIndex(chapter, level);
    // Progress is only ever raised here: with a check point of 5, asking for index 3 leaves it at
    // 5, while index 7 moves it to 7.
    if (user.getCheckPoint() < index) user.setCheckPoint(index);
    // The section asked for is the one played, even below the progress reached.
    user.setSection(index, section);
    _screenState = kScreenSelect;
    safePopToRoot();
    // The selection screen starts at the latest level reached, so it is built
    // before the level asked for is made current.
    safeReplaceScene(SelectScene::create(true));
    levels.setCurrentChapterLevel(chapter, level);
    // Has to be announced before enterGame builds the level's scene.
    if (recover) _level->willRecover();
    enterGame(GameMode::Normal, true);
    return true;
}

void AppController::update(float dt)
{
    // Stands still while the app is in the background, since enterBackground pauses this target.
    _passtime += dt;
}

namespace {

// Files are refused beyond their limits, but one within them can still be
// more than a small device holds once built: that step is reported and the
// game starts with the rest, instead of ending on an uncaught exception.
void runPreloadStep(const char* what, const std::function<void()>& step)
{
    // Only running out of memory is absorbed. Any other exception would leave the worker's thread
    // function and end the program, so a step has to deal with its own other errors.
    try {
        step();
    } catch (const std::bad_alloc&) {
        logError(std::string("not enough memory while loading ") + what + "; the game goes on without it");
    }
}

} // namespace

void AppController::preloadOnce()
{
    // Two tests are needed: the thread pointer covers a load that is running or not yet joined,
    // and _isLoaded covers the time after waitForPreloading has dropped the pointer.
    if (_isLoaded || _preloadThread) return;
    _preloadThread = std::make_unique<std::thread>([this] { preload(); });
}

void AppController::preload()
{
    logCurrentTime("preload begin");
    // Before anything there is read or written: a save killed half-way left
    // its temporary beside the file it was for.
    removeStaleTemporaries(FileUtils::getInstance().getWritablePath());
    runPreloadStep("the catalogue", [] { DataManager::getInstance()->load(); });
    runPreloadStep("the texts", [] { LocalizationManager::getInstance().initWithCurrentLanguage(); });
    runPreloadStep("the player's progress", [] { UserDataManager::getInstance().init(); });
    // Has to follow the catalogue step, which provides the audio entry read here.
    runPreloadStep("the sounds", [] { AudioManager::getInstance().preload(DataManager::getInstance()->getAudioEntry()); });
    // The universe's effect animations join here through addPreloadStep.
    for (auto& step : _preloadSteps) runPreloadStep("the effects", step);
    runPreloadStep("the level buttons", [] { SelectScene::preloadButtons(); });
    // Set last, so true means that every step was attempted, not that each succeeded: one that ran
    // out of memory was merely logged.
    _isLoaded = true;
    logCurrentTime("preload finish");
}

// Blocks the caller until the worker ends; without a worker it returns at once, so it can be
// called repeatedly. It must not be called from a preload step, as the thread would then be
// joining itself.
void AppController::waitForPreloading()
{
    if (!_preloadThread) return;
    if (_preloadThread->joinable()) _preloadThread->join();
    _preloadThread.reset();
}

// ---- screens ----------------------------------------------------------------------------------

void AppController::enterMain()
{
    _screenState = kScreenTitle;
    AudioManager::getInstance().stopBGM();
    // Forgetting the index matters: otherwise playBGM would take the stopped track for the one
    // still playing and stay silent.
    _playingMusic = -1;
    // Popping first takes off any level above the root, so the replacement below changes the root
    // itself.
    safePopToRoot();
    safeReplaceScene(MainScene::create());
}

void AppController::enterSelect()
{
    if (_screenState == 1) return;
    _screenState = kScreenSelect;
    // The selection screen needs the catalogue, the user data and its buttons.
    waitForPreloading();
    _services->startLogin();
    safePopToRoot();
    safeReplaceScene(SelectScene::create(true));
}

// `fresh` is false only for a replay; going on to a next level or section and a direct start pass
// true.
void AppController::enterGame(GameMode mode, bool fresh)
{
    if (!ChapterLevelManager::getInstance().canEnter()) {
        // Returns to the selection screen if a level was showing; from elsewhere the call does
        // nothing.
        exitGameNow();
        return;
    }
    _freshEntry = fresh;
    _screenState = kScreenGame;
    UserDataManager::getInstance().loadCurrentPiecesProgress();
    Scene* game = GameScene::create(mode);
    // Takes off the level just played, if any, so that levels do not pile up when one follows
    // another.
    safePopToRoot();
    safePushScene(game);
}

// ---- level outcomes ------------------------------------------------------------------------

void AppController::exitGame(bool flag)
{
    if (_screenState != 2) return;
    if (flag) {
        // The transition finishes later, so exitGameNow checks the screen state again for itself.
        _level->transitionOut([this] { exitGameNow(); });
    } else {
        exitGameNow();
    }
}

void AppController::exitGameNow()
{
    if (_screenState != 2) return;
    _screenState = kScreenSelect;
    // False is passed when a level is left or recovered, true when it is completed, skipped or
    // reset.
    _level->cleanSaveData(false);
    _level->resumeGame();
    // The selection scene was still waiting under the level, so it is uncovered rather than built
    // anew.
    safePopToRoot();
}

namespace {
// The latest unlocked level moves the check point on when the chapter has levels
// left, or when it is the very last level of the game.
bool mayMoveCheckPoint(const ChapterLevelManager& levels)
{
    // In a chapter of 8 levels, the latest level 7 passes. Level 8 does not, unless it ends the
    // whole game; moving on to another chapter is left to other code.
    return levels.isCurrentLatest() &&
           (levels.getCurrentLevel() < levels.getMaxLevel() || levels.isCurrentMax());
}
} // namespace

void AppController::completeGame(bool flag)
{
    ChapterLevelManager& levels = ChapterLevelManager::getInstance();
    UserDataManager& user = UserDataManager::getInstance();
    _services->finishLevel(true);
    _level->cleanSaveData(true);
    user.saveCurrentPiecesProgress();
    // A level may have several sections, and the check point can move only after the last of them.
    // nextGameNow later reads a current section of 1 as the sign that the level is over.
    if (levels.hasNextSection()) {
        user.addCurrentSection(1);
    } else {
        user.resetCurrentSection();
        if (mayMoveCheckPoint(levels)) user.setCheckPointNextWithChecking();
    }
    nextGameWithPan(flag);
}

void AppController::skipGame(bool flag)
{
    ChapterLevelManager& levels = ChapterLevelManager::getInstance();
    UserDataManager& user = UserDataManager::getInstance();
    _services->finishLevel(true);
    _level->cleanSaveData(true);
    // Has to come before the save below, so that the granted pieces are part of it.
    _level->pickPieces(3);
    user.saveCurrentPiecesProgress();
    user.resetCurrentSection();
    if (mayMoveCheckPoint(levels)) {
        // Unlike completeGame, a skip looks at the result: if the check point did not move, the
        // player returns to the selection screen.
        if (user.setCheckPointNextWithChecking()) {
            nextGameWithPan(flag);
        } else {
            exitGame(true);
        }
        return;
    }
    nextGameWithPan(flag);
}

void AppController::nextGameWithPan(bool flag)
{
    ChapterLevelManager& levels = ChapterLevelManager::getInstance();
    UserDataManager& user = UserDataManager::getInstance();
    int index = levels.getCurrentChapterLevelIndex();
    // The panel is for a level whose pieces are all picked, and is shown once per level. Otherwise
    // play goes straight on.
    if (user.getHasShowPan(index) || !user.isPickAllPieces(index)) {
        nextGame(flag);
        return;
    }
    // Noted before the panel opens, so it counts as shown even if its callback never runs.
    user.setHasShowPan(index, true);
    _dialogs->showAchievementPan(levels.getCurrentChapter(), levels.getCurrentLevel(),
                                 [this, flag] { nextGame(flag); });
}

void AppController::nextGame(bool flag)
{
    UserDataManager::getInstance().saveRegularly();
    // Play continues only from inside this callback, so the dialogs decide when, and whether, the
    // next level comes.
    _dialogs->checkEnergy([this, flag] {
        if (flag) {
            _level->transitionOut([this] { nextGameNow(); });
        } else {
            nextGameNow();
        }
    });
}

void AppController::nextGameNow()
{
    ChapterLevelManager& levels = ChapterLevelManager::getInstance();
    UserDataManager& user = UserDataManager::getInstance();
    _level->resumeGame();
    int chapter = levels.getCurrentChapter();
    // Applies only in the latest chapter, once all its pieces are picked and while the game has
    // levels left.
    if (chapter == levels.getLatestChapter() && !levels.isCurrentMax() && user.isPickAllPiecesInChapter(chapter) &&
        user.getGuideToNext(chapter)) {
        exitGameNow(); // the selection screen shows the guide
        return;
    }
    // With any other section the level stays current, and enterGame below opens its next section.
    if (levels.getCurrentSection() == 1) {
        // After the final level of a chapter that is still the latest reached, there is no next
        // one to open yet.
        if (levels.getCurrentLevel() == levels.getMaxLevel() && levels.isCurrentLatest()) {
            exitGameNow();
            return;
        }
        levels.setCurrentChapterLevelNext();
    }
    enterGame(_level->getGameMode(), true);
}

// resetGame and recoverGame end here too, so each of them also counts as a defeat.
void AppController::replayGame(bool flag)
{
    UserDataManager::getInstance().addCurrentDefeatedTimes(1);
    if (flag) {
        _level->transitionOut([this] { replayGameNow(); });
    } else {
        replayGameNow();
    }
}

void AppController::replayGameNow()
{
    _level->resumeGame();
    enterGame(_level->getGameMode(), false);
}

void AppController::resetGame(bool flag)
{
    _services->failLevel(false);
    _level->cleanSaveData(true);
    // This is the difference from recoverGame, which keeps the section reached.
    UserDataManager::getInstance().resetCurrentSection();
    replayGame(flag);
}

void AppController::recoverGame(bool flag)
{
    UserDataManager::getInstance().addCurrentRecoverTimes(1);
    _services->failLevel(false);
    _level->cleanSaveData(false);
    // Comes after the save data is dealt with and before the replay, whose new scene is to start
    // from the recovered state.
    _level->willRecover();
    replayGame(flag);
}

void AppController::restart()
{
    if (_screenState == 1) {
        // The running scene may be a different one, for example during a change of scenes; then
        // nothing is replaced.
        if (dynamic_cast<SelectScene*>(Director::getInstance()->getRunningScene())) {
            safeReplaceScene(SelectScene::create(true));
        }
    } else if (_screenState == 2) {
        exitGameNow();
    }
}

void AppController::exit()
{
    // The store must not write before its document was loaded: let the preload
    // finish first, or an early exit would save an empty document over the
    // player's progress.
    waitForPreloading();
    // Closing in the middle of a level is leaving it unfinished: what the last
    // check point captured is written, so the player can recover it next time.
    if (_screenState == 2) _level->cleanSaveData(false);
    // Follows the level's own save above, so that what it wrote is included when the store closes.
    UserDataManager::getInstance().end();
    if (_updateScheduled) {
        Director::getInstance()->getScheduler()->unscheduleUpdate(this);
        _updateScheduled = false;
    }
    Director::getInstance()->end();
}

void AppController::enterBackground()
{
    _services->sdkOnBackground();
    AudioManager::getInstance().setEnable(false);
    GameVedioPlayer::enterBackground();
    // A phone may end a background app without telling it: save now, quietly.
    UserDataManager::getInstance().saveSilently();
    Director::getInstance()->getScheduler()->pauseTarget(this);
}

void AppController::enterForeground()
{
    _services->sdkOnForeground();
    AudioManager::getInstance().setEnable(true);
    GameVedioPlayer::enterForeground();
    Director::getInstance()->getScheduler()->resumeTarget(this);
}

// ---- scene stack ----------------------------------------------------------------------------

bool AppController::safeReplaceScene(Scene* scene)
{
    // The director can replace a scene only if it has one; the first scene has to be started
    // instead. The result tells which happened, not whether it succeeded.
    Director* director = Director::getInstance();
    if (director->getTopScene()) {
        director->replaceScene(scene);
        return true;
    }
    director->runWithScene(scene);
    return false;
}

bool AppController::safePushScene(Scene* scene)
{
    Director* director = Director::getInstance();
    if (director->getTopScene()) {
        director->pushScene(scene);
        return true;
    }
    director->runWithScene(scene);
    return false;
}

bool AppController::safePopToRoot()
{
    Director* director = Director::getInstance();
    if (!director->getTopScene()) return false;
    director->popToRootScene();
    return true;
}

// ---- music and resources -------------------------------------------------------------------

void AppController::playBGM(int index)
{
    // A chapter beyond the table gets the last track and a negative index the first.
    index = std::clamp(index, 0, kMusicCount - 1);
    // Asking for the track already playing lets it run on instead of starting over, for instance
    // between levels of one chapter.
    if (index == _playingMusic) return;
    _playingMusic = index;
    AudioManager::getInstance().playBGM(kMusicTable[index], true);
}

void AppController::playGameBGM()
{
    playBGM(ChapterLevelManager::getInstance().getCurrentChapter());
}

void AppController::playSelectBGM()
{
    playBGM(0);
}

void AppController::removeUnusedResources()
{
    // Frames go first, since a texture held by a cached frame would still count as in use.
    SpriteFrameCache::getInstance().removeUnusedSpriteFrames();
    TextureCache::getInstance().removeUnusedTextures();
}

void AppController::logCurrentTime(const std::string& tag)
{
    logDebug("time: " + tag);
}

void AppController::logMemoryUsage(const std::string& tag)
{
    logDebug("memory: " + tag);
}

void AppController::resetForTesting()
{
    // Joined before anything is cleared, because the worker reads the step list and sets _isLoaded
    // at its end.
    waitForPreloading();
    if (_updateScheduled) {
        Director::getInstance()->getScheduler()->unscheduleUpdate(this);
        _updateScheduled = false;
    }
    if (_controllerManager) _controllerManager->release();
    _controllerManager = nullptr;
    _passtime = 0.0f;
    _isLoaded = false;
    _screenState = kScreenTitle;
    _freshEntry = false;
    _playingMusic = -1;
    _startChapter = _startLevel = _startSection = 0;
    _startRecover = false;
    // The collaborators return to built-in defaults rather than null, as they are called
    // throughout without a check.
    _level = &_noLevel;
    _dialogs = &_noDialogs;
    _services = &_noServices;
    _controllerFactory = nullptr;
    _preloadSteps.clear();
}

} // namespace pw
