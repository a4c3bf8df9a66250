// What the UI manager needs from the level and the application above it: the
// level's overlay layer and its state, the moves of the application flow its
// dialogs choose, and the selection screen's strip. The application installs
// the real one at launch; the default is "no level and no application", so a
// dialog's choice then changes nothing.
#pragma once

namespace pw {

class Node;
class PiecesProgress;

class UIGameSeam {
public:
    virtual ~UIGameSeam() = default;

    // ---- the level being played --------------------------------------------------
    // The universe's overlay layer; null outside a level.
    virtual Node* getLevelUILayer() const { return nullptr; }
    // The level runs and may be played (not paused, not turning, not ended).
    virtual bool isLevelEnabled() const { return false; }
    // The hero died, won or reached the ending: the level is over.
    virtual bool isLevelEnded() const { return false; }
    // The level's save (in memory or on disk) can bring it back.
    virtual bool canRecoverLevel() const { return false; }
    virtual PiecesProgress* getLevelPiecesProgress() const { return nullptr; }
    virtual void updateHerosSkinView() {}
    virtual void resumeLevel() {}
    // The flip's look: the turn, or the cross-fade of reduced motion.
    virtual bool isReducedMotionChosen() const { return false; }
    virtual void chooseReducedMotion(bool /*reduced*/) {}

    // ---- the application's flow ---------------------------------------------------
    virtual void resetGame() {}
    virtual void recoverGame() {}
    virtual void skipGame() {}
    virtual void exitGame() {}
    virtual void exitApplication() {}
    // The selection screen, when it is the running scene, rolls its strip there.
    virtual void rollSelectionTo(int /*chapter*/, int /*level*/) {}
};

} // namespace pw
