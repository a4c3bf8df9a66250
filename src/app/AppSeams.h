// What the application controller needs from screens and services that are
// built later (the universe of a level, the UI manager's dialogs, the services
// facade, the input controller manager). Each is a small interface the later
// subsystem implements and installs; until then the controller uses the plain
// behaviour written next to each default below, which is what the game does
// when that subsystem has nothing to add.
#pragma once

#include <functional>

#include "world/GameMode.h"

namespace pw {

// The running level, as the controller sees it.
class LevelSeam {
public:
    virtual ~LevelSeam() = default;
    virtual void cleanSaveData(bool completed) = 0;
    virtual void resumeGame() = 0;
    // Plays the level's exit transition, then calls `then` once on the main thread.
    virtual void transitionOut(std::function<void()> then) = 0;
    virtual void pickPieces(int mask) = 0;
    virtual void willRecover() = 0;
    virtual GameMode getGameMode() const = 0;
};

// Dialogs of the UI manager that the level flow waits on.
class DialogSeam {
public:
    virtual ~DialogSeam() = default;
    // Calls `then` when the player may start another level.
    virtual void checkEnergy(std::function<void()> then) = 0;
    // Shows the all-pieces panel of a level, then calls `then` when it closes.
    virtual void showAchievementPan(int chapter, int level, std::function<void()> then) = 0;
};

// The services facade's hooks into the app's lifecycle and level outcomes.
class ServicesSeam {
public:
    virtual ~ServicesSeam() = default;
    virtual void sdkOnEnter() = 0;
    virtual void sdkOnBackground() = 0;
    virtual void sdkOnForeground() = 0;
    virtual void startLogin() = 0;
    virtual void finishLevel(bool success) = 0;
    virtual void failLevel(bool flag) = 0;
};

// Defaults while the real subsystems do not exist: no level is running, so
// there is nothing to save or to transition out of; there is no energy limit
// and no panel, so the flow goes straight on; there are no services.
class NoLevel final : public LevelSeam {
public:
    void cleanSaveData(bool) override {}
    void resumeGame() override {}
    void transitionOut(std::function<void()> then) override { if (then) then(); }
    void pickPieces(int) override {}
    void willRecover() override {}
    GameMode getGameMode() const override { return GameMode::Normal; }
};

class NoDialogs final : public DialogSeam {
public:
    void checkEnergy(std::function<void()> then) override { if (then) then(); }
    void showAchievementPan(int, int, std::function<void()> then) override { if (then) then(); }
};

class NoServices final : public ServicesSeam {
public:
    void sdkOnEnter() override {}
    void sdkOnBackground() override {}
    void sdkOnForeground() override {}
    void startLogin() override {}
    void finishLevel(bool) override {}
    void failLevel(bool) override {}
};

} // namespace pw
