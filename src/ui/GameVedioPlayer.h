// The tip video player. Where the platform has no web view of its own (the
// desktop), the video opens in the system's browser and the player shows
// that it did, or, when nothing could open it, says so and names the
// address. Closing it is the modal close; every live player hears the app
// going to the background and coming back.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "ui/ModalNode.h"

namespace pw {

class Label;

class GameVedioPlayer : public ModalNode {
public:
    static constexpr const char* kClosePicture = "ui/achievement/6.png";
    static constexpr int kBackgroundOpacity = 200;

    static std::vector<GameVedioPlayer*> s_players;

    static GameVedioPlayer* create();
    ~GameVedioPlayer() override;

    void playURLVideo(const std::string& url);
    void stop();
    const std::string& getVideoUrl() const { return _videoUrl; }
    // The text the player shows now (the browser opened, or why not).
    std::string getMessage() const;

    // A, Enter and B all close it: its one button has the focus.
    bool onControl(ControllerEventData* data) override;

    // Every live player is paused while the app is in the background.
    static void enterBackground();
    static void enterForeground();

protected:
    GameVedioPlayer();
    bool init() override;

private:
    void showMessage(const std::string& key);

    std::string _videoUrl;
    Label* _message = nullptr;
    // Answers from the browser's opener that come after the player is gone are dropped.
    std::shared_ptr<int> _lifeToken = std::make_shared<int>(0);
};

} // namespace pw
