// The title screen: the two worlds' picture, the logo in its band, the hero's
// title movement, and one move on to the selection screen, whichever comes
// first of a key, a pad key, a tap, the movement's end or the cover's timer.
#pragma once

#include <functional>

#include "engine/core/Scene.h"

namespace pw {

class Armature;
class ClippingNode;
class Sprite;

class MainScene : public Scene {
public:
    static constexpr const char* kBackgroundFile = "main_scene/1.jpg";
    static constexpr const char* kLogoFile = "main_scene/logo.jpg";
    static constexpr const char* kCoverFile = "main_scene/tmp.jpg";
    static constexpr const char* kArmatureFile = "animation/hero2/hero.ExportJson";
    static constexpr const char* kArmatureName = "hero";
    static constexpr const char* kTitleMovement = "main_scene";
    // Input is ignored until the opening black has waited this long.
    static constexpr float kOpeningDelay = 0.5f;
    static constexpr float kFadeTime = 0.5f;
    static constexpr float kCoverTimeout = 2.5f;
    // The logo band leaves this share of the visible height free above and below.
    static constexpr float kBandMargin = 0.2f;
    // Where she stands on the title picture (fractions of it from its
    // bottom-left: the step the picture leaves for her) and how large.
    static constexpr Vec2 kHeroFeet{1139.5f / 1280.0f, 441.0f / 720.0f};
    static constexpr float kHeroScale = 0.55f;
    static constexpr int kArmatureZOrder = 3;

    static MainScene* create();

    // Starts the title movement and makes the screen skippable.
    void showAnimation(const std::string& movement);
    // The first call while skippable fades to black and leaves; later ones do nothing.
    void skip();
    bool getIsSkippable() const { return _skippable; }
    // The opening black has faded away: the title shows whole.
    bool getIsFullyShown() const { return _fullyShown; }
    // What leaving does once the fade ends; by default the selection screen.
    void setLeaveHandler(std::function<void()> handler) { _onLeave = std::move(handler); }

    // Places everything from the visible rectangle again; the application calls
    // it when the screen changes size (the cover and its timer are made once).
    void refreshLayout();

    Armature* getArmature() const { return _armature; }
    ClippingNode* getClippingView() const { return _clip; }
    Sprite* getLogo() const { return _logo; }
    Sprite* getBackground() const { return _background; }
    Sprite* getCover() const { return _cover; }

    void onEnter() override;
    void onExit() override;

protected:
    MainScene() = default;
    bool init() override;

private:
    void buildArmature();
    void listenForInput();

    bool _skippable = false;
    bool _fullyShown = false;
    bool _left = false;
    std::function<void()> _onLeave;
    // Children of this scene (owned through the tree); any may be null when its
    // picture or data is missing.
    Sprite* _background = nullptr;
    Sprite* _logo = nullptr;
    Sprite* _cover = nullptr;
    Armature* _armature = nullptr;
    ClippingNode* _clip = nullptr;
    Node* _band = nullptr;
};

} // namespace pw
