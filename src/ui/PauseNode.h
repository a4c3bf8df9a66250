// The pause menu of a level: resume, home, restart, a screenshot, the sound
// switch and the flip's look (the turn or the reduced-motion cross-fade). The
// universe opens it when the game pauses; closing it in any way (its back
// button, the back key, pad B or the pause key) resumes the game. Keys and
// pads move a visible focus between the buttons and press the focused one
// with A or Enter; the caption under the buttons names it.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "ui/MessageDialog.h"

namespace pw {

class SelectionController;
class Sprite;

class PauseNode : public MessageDialog {
public:
    static constexpr const char* kLayoutFile = "ui/PauseMobile.csb";
    static constexpr float kOverlayFadeIn = 0.1f;
    static constexpr float kOverlayFadeOut = 1.0f;

    static PauseNode* create();
    // The sound switch's picture for the given silence.
    static std::string getMutePicture(bool silent);
    // The flip switch's picture for the given style.
    static std::string getMotionPicture(bool reduced);

    virtual void onHome();
    virtual void onCamera();
    virtual void onReplay();
    virtual void onMute();
    // Reduced motion on and off (the user file keeps it).
    virtual void onMotion();
    // The pause key and pad B close the menu when pressed (and are swallowed
    // when released); the directions move the focus and A or Enter presses
    // the focused button.
    bool onControl(ControllerEventData* data) override;
    // Closes the menu and resumes the game; the pieces overlay fades away.
    void removeSelf() override;

    Sprite* getMuteButton() const { return _mute; }
    Sprite* getMotionButton() const { return _motion; }
    SelectionController* getFocus() const { return _focus; }
    // The focused button's name in the layout ("back" for resume), or empty.
    std::string getFocusedName() const;
    // What the caption under the buttons says now.
    std::string getCaption() const;

protected:
    PauseNode() = default;
    bool init() override;

private:
    void wrapButton(const std::string& name, std::function<void()> onClick);
    void addFocus(const std::string& name, std::function<void()> onPick, std::function<std::string()> caption);
    void updateMuteView();
    void updateMotionView();
    void setCaption(const std::string& text);
    void showFocusedCaption();

    // The layout's "mute" and "motion" sprites (owned through the tree), or null.
    Sprite* _mute = nullptr;
    Sprite* _motion = nullptr;
    // A child of the layout, fed from onControl: the menu takes every key
    // before anything else hears it.
    SelectionController* _focus = nullptr;
    std::vector<std::function<std::string()>> _captions;
    bool _closing = false;
};

} // namespace pw
