// The scene a level is played in, for now its stand-in: it names the section the
// universe will load once the world exists; Escape leaves to the selection screen.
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

private:
    GameMode _mode = GameMode::Normal;
};

} // namespace pw
