// The level being played: the two worlds drawn on top of each other under one
// root node, the camera that follows the hero, zoom, the flip between the worlds,
// pause, the save hooks and the game-wide message bus. One per process; it lives
// from first use to exit and runs one level at a time (initialize .. finalize).
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Rect.h"
#include "engine/base/RefPtr.h"
#include "engine/base/VariantValue.h"
#include "engine/base/Vec2.h"
#include "engine/core/Node.h"
#include "framework/MessageCenter.h"
#include "world/GameMode.h"
#include "world/WorldType.h"

namespace pw {

class Action;
class Scene;
class World;
class Unit;
class GameEntity;
class ControlLayer;
class MobileLayer;
class SkillSystem;
class SwitchSystem;
class SaveLoadSystem;
class PiecesProgress;

class Universe : public MessageCenter {
public:
    // The camera closes this share of the gap to its target each frame: across
    // slowly, and up or down a little faster, so that landing on a ledge
    // settles the view without a jolt.
    static constexpr float kCameraEaseX = 0.06667f;
    static constexpr float kCameraEaseY = 0.15f;
    // Where the camera keeps the hero, in shares of the screen's height, the
    // same in both worlds: her feet rest this high above the bottom edge; a
    // fall may take them down to the low mark before the view follows; her
    // head stays at least the head room below the top edge, clear of the
    // level's overlay there.
    static constexpr float kFeetRestShare = 0.18f;
    static constexpr float kFeetLowShare = 0.10f;
    static constexpr float kHeadRoomShare = 0.22f;

    // How the player's flip shows. The turn is the game's own: the screen
    // turns half round in getFlipDuration(). With reduced motion the view
    // cross-fades to the other world instead, in kFadeFlipDuration.
    enum class FlipStyle { Turn, Fade };
    static constexpr float kFadeFlipDuration = 0.4f;

    static Universe* getInstance();

    ~Universe() override;

    virtual bool getIsInit() const { return _isInit; }
    virtual bool getIsLoaded() const { return _isLoaded; }
    virtual bool getPaused() const { return _paused; }
    virtual bool getFlipping() const { return _flipping; }
    virtual bool getTransforming() const { return _transforming; }
    virtual bool getZoomed() const { return _zoomed; }
    virtual bool getDragging() const { return _dragging; }
    virtual int getFlipCount() const { return _flipCount; }
    virtual float getFlipDuration() const { return _flipDuration; }
    virtual float getHeroHeightOffset() const { return _heroHeightOffset; }
    virtual WorldType getNormalWorldType() const { return _normalWorldType; }
    virtual GameMode getGameMode() const { return _gameMode; }
    virtual Node* getRoot() const { return _root; }
    virtual Scene* getScene() const { return _scene; }
    virtual ControlLayer* getControlLayer() const { return _controlLayer; }
    virtual SkillSystem* getSkillSystem() const { return _skillSystem; }
    virtual SwitchSystem* getSwitchSystem() const { return _switchSystem; }
    virtual SaveLoadSystem* getSaveLoadSystem() const { return _saveLoadSystem; }
    virtual Node* getFrontLayer() const { return _frontLayer; }
    virtual Node* getUILayer() const { return _uiLayer; }
    virtual MobileLayer* getMobileLayer() const { return _mobileLayer; }
    virtual PiecesProgress* getPiecesProgress() const { return _piecesProgress; }

    // ---- a level's life ----
    void initialize(Scene* scene, GameMode mode);
    void load();
    void unload();
    void finalize();
    void update(float dt);

    // ---- the worlds ----
    World* getWorld(WorldType type) const;
    World* getBlackWorld() const { return getWorld(WorldType::Black); }
    World* getWhiteWorld() const { return getWorld(WorldType::White); }
    World* getCurrentWorld() const;
    World* getReverseWorld(const World* world) const;
    World* getReverseWorld() const { return getReverseWorld(getCurrentWorld()); }
    World* getNormalWorld() const { return getWorld(_normalWorldType); }
    World* getAbnormalWorld() const { return getReverseWorld(getNormalWorld()); }
    // The first hero of the world's unit layer, or null.
    static Unit* getHeroOf(const World* world);
    Unit* getCurrentHero() const { return getHeroOf(getCurrentWorld()); }
    // Installs a world by type (initialize does it; tests that build worlds by
    // hand do too). Holds one reference; null empties the slot.
    void setWorld(WorldType type, World* world);
    WorldType getCurrentWorldType() const { return static_cast<WorldType>(_flipCount % 2); }

    // ---- the flip ----
    bool isEnable() const;
    // 1 may flip, 0 the hero refuses, -1 a reference or the state forbids it.
    int canFlip();
    int flip();
    void forcedFlip(float duration);
    // The flip without the turn: the view as it stands is kept as a picture
    // over the screen, the world is turned at once underneath it, and the
    // picture fades away over `duration`; the world waits as long.
    void forcedFade(float duration);
    // The player's choice (isReducedMotionChosen), unless a run fixed the
    // style (a replay or a recording must flip the same way every time).
    FlipStyle getFlipStyle() const;
    void setFlipStyleOverride(std::optional<FlipStyle> style) { _flipStyleOverride = style; }
    // Reduced motion as the player chose it: the user file's setting, or the
    // desktop settings' preset ("reducedMotion" in settings.json), which the
    // application hands over at launch.
    bool isReducedMotionChosen() const;
    void setReducedMotionPreset(bool preset) { _reducedMotionPreset = preset; }
    // The pause menu's switch: the user file keeps the new choice, and the
    // preset gives way to it.
    void chooseReducedMotion(bool reduced);
    // What the flip (B), blur (X) and clone (Y) keys do in play; a refused
    // key shows the refusal cue.
    void onFlipKey();
    void onBlurKey();
    void onCloneKey();
    // The refusal cue over the current hero's head, for a key heard and
    // refused while the level is being played (not paused, turning or ended).
    void showRefusalCue();
    // A count per entity: an entity that holds the flip twice (a grower growing
    // again before its first hold ended) keeps it until both are released. A
    // release without a hold does nothing.
    void retainFlipRef(GameEntity* entity);
    void releaseFlipRef(GameEntity* entity);
    // Drops ids of entities that are gone; true when none is left.
    bool checkFlipRef();
    void updateWorldsZOrder(World* world);

    // ---- the camera ----
    void updateCameraWithEase(float ex, float ey);
    // Keeps the map's side edges outside the screen and the view within one
    // screen above or below the map (beyond the map the worlds go on: the sky
    // above, solid ground below).
    bool setRootInView();
    void dragCamera(const Vec2& delta);
    void dragRoot(const Vec2& delta);
    void dragCameraStop();
    const Vec2& getCameraEase() const { return _cameraEase; }

    // ---- zoom ----
    void zoomIn(int index);
    void zoomOut(int index);
    float getZoomDuration(int index) const;

    // ---- pause and leaving ----
    void pauseGame();
    void resumeGame();
    // Fades the scene out, then calls `callback`. A request made while a fade is
    // running is kept and runs when that fade ends.
    void transitionOut(std::function<void()> callback);

    // ---- saves: the capture at check points and the recovery file ----
    void saveGame();
    void willRecover() { _recoverPending = true; }
    bool isRecovering() const;
    void cleanSaveData(bool removeFile);
    VariantMap getUniverseData() const;
    void loadUniverseData(const VariantMap& data);
    VariantMap serialize() const;
    void pickPieces(int mask);

    // ---- effects ----
    static void preloadEffectAnimation();
    // Null when the effect library has no action of that name.
    Action* getEffectAction(const std::string& name, float duration) const;
    // The longest action started, seconds; 0 for a null node or unknown effect.
    float showEffectAtNode(Node* node, const std::string& name) const;
    void parseDynamicElement(Node* node) const;

    // ---- edit mode (block editing for tools) ----
    void onEditBegan(const Vec2& screenPoint);
    void toggleBlock(const Vec2& screenPoint);
    void onEditEnded() { _editCoord = Vec2{-1, -1}; }

    void updateHerosSkinView();
    int getCurrentChapter() const;
    int getCurrentLevel() const;
    void preloadNext() {}
    bool waitingForPreloadNext() const { return false; }

    float getPlayTime() const { return _playTime; }
    // Frames since the level was loaded (its first update is frame 0's end).
    std::uint64_t getLevelFrame() const;
    // Entity id to the number of holds it has not released.
    const std::map<int, int>& getFlipRefs() const { return _flipRefs; }

    // Returns every field to its state before the first level (tests).
    void resetForTesting();

protected:
    Universe();

private:
    static Rect visibleRect();
    Action* buildEffectAction(const std::string& name, float duration, int depth) const;
    void finishTransition();
    void onFlipTurned(float duration);
    // Turns the root half round about the hero's feet and sets her at the
    // mirrored place across, at once (`duration` 0) or as a sine-eased turn.
    void turnRoot(float duration);
    void setMobileControlsShown(bool shown);

    bool _isInit = false;
    bool _isLoaded = false;
    bool _paused = false;
    bool _flipping = false;
    bool _transforming = false;
    bool _zoomed = false;
    bool _dragging = false;
    int _flipCount = 0;
    float _flipDuration = 1.0f;
    float _heroHeightOffset = 0.0f;
    WorldType _normalWorldType = WorldType::Black;
    GameMode _gameMode = GameMode::Normal;
    Node* _root = nullptr;
    Scene* _scene = nullptr;
    ControlLayer* _controlLayer = nullptr;
    SkillSystem* _skillSystem = nullptr;
    SwitchSystem* _switchSystem = nullptr;
    SaveLoadSystem* _saveLoadSystem = nullptr;
    Node* _frontLayer = nullptr;
    Node* _uiLayer = nullptr;
    MobileLayer* _mobileLayer = nullptr;
    PiecesProgress* _piecesProgress = nullptr;
    Vec2 _editCoord{-1, -1};
    std::vector<World*> _worlds;
    std::map<int, int> _flipRefs;
    std::vector<RefPtr<Node>> _pausedTargets;
    Vec2 _cameraEase{kCameraEaseX, kCameraEaseY};
    bool _editAdds = false;
    bool _recoverPending = false;
    // The zoom hides the pad and brings back only one that was shown.
    bool _padShownBeforeZoom = true;
    // The root's scale when the zoom in began, where the zoom out returns.
    float _scaleBeforeZoom = 1.0f;
    float _playTime = 0.0f;
    std::uint64_t _loadFrame = 0;
    std::optional<FlipStyle> _flipStyleOverride;
    bool _reducedMotionPreset = false;
    // Level-end requests that came while a fade ran; run when it ends.
    std::vector<std::function<void()>> _waitingTransitions;
};

} // namespace pw
