// The application controller: the clock, the one-time preload thread, which of
// the three screens (main, selection, game) is up, and every level outcome
// (complete, skip, next, replay, reset, recover, exit). Screens and the level
// call it; it updates the chapter-and-level catalogue and the user data and
// asks the level for its exit transition.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "app/AppSeams.h"
#include "app/LocalClock.h"
#include "world/GameMode.h"

namespace pw {

class Ref;
class Scene;

class AppController {
public:
    static constexpr int kMusicCount = 5;
    static const char* const kMusicTable[kMusicCount];

    static AppController* getInstance();
    AppController(const AppController&) = delete;
    AppController& operator=(const AppController&) = delete;
    virtual ~AppController();

    virtual float getPasstime() const { return _passtime; }
    // The input controller manager, or null until the input layer provides one.
    virtual Ref* getControllerManager() const { return _controllerManager; }
    virtual bool getIsLoaded() const { return _isLoaded; }
    // Which screen is up: the title, the selection strip or a level.
    static constexpr int kScreenTitle = 0;
    static constexpr int kScreenSelect = 1;
    static constexpr int kScreenGame = 2;
    int getScreenState() const { return _screenState; }
    bool isFreshEntry() const { return _freshEntry; }

    void enter();
    void preload();
    void preloadOnce();
    void waitForPreloading();
    void enterMain();
    void enterSelect();
    void enterGame(GameMode mode, bool fresh);
    // At the next enter(): the section is played at once, as if chosen on the
    // selection screen (unlocked if needed), instead of the title screen. All
    // zero: the title screen as usual.
    // With `recover`, from the section's recovery save, as the player's recover
    // choice does (without a save the section starts fresh).
    void setStartLevel(int chapter, int level, int section, bool recover = false);
    // Unlocks the section if needed, makes it current and enters it over the
    // selection screen. False (logged) when the section's maps do not exist.
    bool enterLevelDirectly(int chapter, int level, int section, bool recover = false);
    void completeGame(bool flag);
    void skipGame(bool flag);
    void nextGameWithPan(bool flag);
    void nextGame(bool flag);
    void replayGame(bool flag);
    void resetGame(bool flag);
    void recoverGame(bool flag);
    void exitGame(bool flag);
    void restart();
    void exit();
    void enterBackground();
    void enterForeground();

    static bool safeReplaceScene(Scene* scene);
    static bool safePushScene(Scene* scene);
    static bool safePopToRoot();

    void playBGM(int index);
    void playGameBGM();
    void playSelectBGM();
    int getPlayingMusicIndex() const { return _playingMusic; }
    static void removeUnusedResources();
    // The local clock, for the user data store's stamps and day changes.
    static std::tm getLocalTime() { return LocalClock::getLocalTime(); }
    static std::string getLocalTimeString() { return LocalClock::getLocalTimeString(); }
    static std::string getLocalDateString() { return LocalClock::getLocalDateString(); }
    static int getLocalDate() { return LocalClock::getLocalDate(); }
    static void logCurrentTime(const std::string& tag);
    static void logMemoryUsage(const std::string& tag);

    // ---- seams filled by later subsystems --------------------------------------------
    void setLevel(LevelSeam* level) { _level = level ? level : &_noLevel; }
    void setDialogs(DialogSeam* dialogs) { _dialogs = dialogs ? dialogs : &_noDialogs; }
    void setServices(ServicesSeam* services) { _services = services ? services : &_noServices; }
    // Makes the input controller manager at enter(); it hands over one reference.
    void setControllerManagerFactory(std::function<Ref*()> factory) { _controllerFactory = std::move(factory); }
    // Extra preload work of later subsystems (effect animations, selection buttons),
    // run on the preload thread after the audio registrations.
    void addPreloadStep(std::function<void()> step) { _preloadSteps.push_back(std::move(step)); }

    // Back to the state of a new process, for tests: joins the preload thread,
    // drops the controller manager and restores the seams.
    void resetForTesting();

private:
    AppController();
    void update(float dt);
    void exitGameNow();
    void nextGameNow();
    void replayGameNow();

    float _passtime = 0.0f;
    Ref* _controllerManager = nullptr;
    std::atomic<bool> _isLoaded{false};
    int _screenState = kScreenTitle;
    std::unique_ptr<std::thread> _preloadThread;
    bool _freshEntry = false;
    bool _updateScheduled = false;
    int _playingMusic = -1;
    int _startChapter = 0;
    int _startLevel = 0;
    int _startSection = 0;
    bool _startRecover = false;

    NoLevel _noLevel;
    NoDialogs _noDialogs;
    NoServices _noServices;
    LevelSeam* _level = &_noLevel;
    DialogSeam* _dialogs = &_noDialogs;
    ServicesSeam* _services = &_noServices;
    std::function<Ref*()> _controllerFactory;
    std::vector<std::function<void()>> _preloadSteps;
};

} // namespace pw
