// The scene a level is played in. It hosts the universe: the universe is
// initialised when the scene is shown and finalised when it goes. The
// back key leaves to the selection screen.
#pragma once

#include "engine/core/Scene.h"
#include "world/GameMode.h"

namespace pw {

class GameScene : public Scene {
public:
    static GameScene* create(GameMode mode);
    GameMode getGameMode() const { return _mode; }

protected:
    GameScene() = default;
    bool initWithMode(GameMode mode);
    void onEnter() override;
    void onExit() override;

private:
    GameMode _mode = GameMode::Normal;
};

} // namespace pw
