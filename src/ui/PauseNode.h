// The pause menu of a level: resume, home, restart, a screenshot and the sound
// switch. The universe opens it when the game pauses; closing it in any way
// (its back button, the back key, pad B or the pause key) resumes the game.
#pragma once

#include <functional>
#include <string>

#include "ui/MessageDialog.h"

namespace pw {

class Sprite;

class PauseNode : public MessageDialog {
public:
    static constexpr const char* kLayoutFile = "ui/PauseMobile.csb";
    static constexpr float kOverlayFadeIn = 0.1f;
    static constexpr float kOverlayFadeOut = 1.0f;

    static PauseNode* create();
    // The sound switch's picture for the given silence.
    static std::string getMutePicture(bool silent);

    virtual void onHome();
    virtual void onCamera();
    virtual void onReplay();
    virtual void onMute();
    // The pause key and pad B close the menu when pressed (and are swallowed
    // when released); every other key is left alone.
    bool onControl(ControllerEventData* data) override;
    // Closes the menu and resumes the game; the pieces overlay fades away.
    void removeSelf() override;

    Sprite* getMuteButton() const { return _mute; }

protected:
    PauseNode() = default;
    bool init() override;

private:
    void wrapButton(const std::string& name, std::function<void()> onClick);
    void updateMuteView();

    // The layout's "mute" sprite (owned through the tree), or null.
    Sprite* _mute = nullptr;
    // Home and restart leave the level once; a second press must not queue another exit.
    bool _leaving = false;
    bool _closing = false;
};

} // namespace pw
