// The application's side of the UI manager: what its dialogs need of the
// level, the hero and the application's flow (UIGameSeam), and the dialogs
// the controller's level flow waits on (DialogSeam), both installed at launch.
#pragma once

#include "app/AppSeams.h"
#include "ui/UIGameSeam.h"

namespace pw {

class UIGameLink final : public UIGameSeam, public DialogSeam {
public:
    Node* getLevelUILayer() const override;
    bool isLevelEnabled() const override;
    bool isLevelEnded() const override;
    bool canRecoverLevel() const override;
    PiecesProgress* getLevelPiecesProgress() const override;
    void updateHerosSkinView() override;
    void resumeLevel() override;
    bool isReducedMotionChosen() const override;
    void chooseReducedMotion(bool reduced) override;

    void resetGame() override;
    void recoverGame() override;
    void skipGame() override;
    void exitGame() override;
    void exitApplication() override;
    void rollSelectionTo(int chapter, int level) override;

    void checkEnergy(std::function<void()> then) override;
    void showAchievementPan(int chapter, int level, std::function<void()> then) override;
};

} // namespace pw
