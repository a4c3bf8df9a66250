// The title screen, for now its stand-in: the name of the game, and any key,
// button or touch goes on to the selection screen.
#pragma once

#include "engine/core/Scene.h"

namespace pw {

class MainScene : public Scene {
public:
    static MainScene* create();

protected:
    MainScene() = default;
    bool init() override;
};

} // namespace pw
