// The scene a level is played in. It hosts the universe: the universe is
// initialised when the scene is shown and finalised when it goes. The back key
// pauses the level (the pause menu then takes the keys).
#pragma once

#include "engine/core/Scene.h"
#include "world/GameMode.h"

namespace pw {

struct GameMessage;

class GameScene : public Scene {
public:
    static GameScene* create(GameMode mode);
    ~GameScene() override;

    GameMode getGameMode() const { return _mode; }
    // True once the player sent a control event other than the pause key: the
    // moment the level counts as started.
    bool getLevelStarted() const { return _levelStarted; }

protected:
    GameScene() = default;
    bool initWithMode(GameMode mode);
    void onEnter() override;
    void onExit() override;

private:
    void onControlEvent(GameMessage* message);

    GameMode _mode = GameMode::Normal;
    bool _levelStarted = false;
    bool _listening = false;
};

} // namespace pw
