// The running level as the application controller sees it: the universe's
// save, resume, fade-out and pieces hooks behind the controller's level seam.
#pragma once

#include "app/AppSeams.h"

namespace pw {

class UniverseLevel final : public LevelSeam {
public:
    void cleanSaveData(bool completed) override;
    void resumeGame() override;
    void transitionOut(std::function<void()> then) override;
    void pickPieces(int mask) override;
    void willRecover() override;
    GameMode getGameMode() const override;
};

} // namespace pw
