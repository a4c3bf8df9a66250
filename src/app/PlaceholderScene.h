// The empty scene the game shows until its title screen exists: a dark
// backdrop covering the visible area.
#pragma once

#include "engine/core/Scene.h"

namespace pw::app {

class PlaceholderScene final : public Scene {
public:
    static PlaceholderScene* create();

private:
    PlaceholderScene() = default;
    bool init() override;
};

} // namespace pw::app
