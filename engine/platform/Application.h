// The process's run loop. The game supplies a delegate for the lifecycle (launch,
// background, foreground, exit); the application drives the director one fixed
// step per frame through whichever platform back end was chosen.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/RenderQueue.h"
#include "engine/platform/PlatformBackend.h"

namespace pw {

class ApplicationDelegate {
public:
    virtual ~ApplicationDelegate() = default;
    // Asked before the view exists.
    virtual GLContextAttributes getGLContextAttributes() { return {}; }
    // False stops the run before the first frame.
    virtual bool onLaunch() = 0;
    virtual void onEnterBackground() = 0;
    virtual void onEnterForeground() = 0;
    virtual void onExit() = 0;
    virtual void onScreenSizeChanged(int width, int height) { (void)width; (void)height; }
};

class Application final : private PlatformEventSink {
public:
    Application(ApplicationDelegate& delegate, PlatformBackend& backend);
    ~Application() override;
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // The application of this process while run() is going, else null.
    static Application* getInstance();

    PlatformBackend& getBackend() { return _backend; }
    bool isHeadless() const { return _backend.isHeadless(); }
    // Creates the window (or the headless frame) and gives its size to the view.
    bool createView(const std::string& title, const Size& frameSize);
    bool hasView() const { return _backend.hasWindow(); }
    void setFrameSize(const Size& frameSize);

    // Runs until the director ends, the platform asks to quit, or maxFrames frames
    // have run (0 for no limit). Returns 0 after a run, 1 when launching failed.
    int run(std::uint64_t maxFrames);
    std::uint64_t getFramesRun() const { return _framesRun; }
    void requestQuit() { _quitRequested = true; }
    // At exit, the last frame is written there as a PNG.
    void setScreenshotPath(const std::string& path) { _screenshotPath = path; }
    bool didScreenshotFail() const { return _screenshotFailed; }
    // Frames to capture, counted as run() counts them: after each of them has
    // run, `capture` is called (it usually calls saveScreenshot). Such a run is
    // for pictures only: it draws no other frame and does not wait for real
    // time, which the fixed step makes safe (nothing the game does depends on
    // drawing or on the clock).
    void setCaptureFrames(std::vector<std::uint64_t> frames, std::function<void(std::uint64_t frame)> capture);
    // Draws the running scene now and writes it as a PNG; false headless or when
    // the file could not be written.
    bool saveScreenshot(const std::string& path);
    // Called after each frame has been presented (or, headless, has run), with
    // the number of frames run so far.
    void setFramePresentedCallback(std::function<void(std::uint64_t frame)> callback)
    {
        _framePresented = std::move(callback);
    }

private:
    void onQuitRequested() override { _quitRequested = true; }
    void onEnterBackground() override;
    void onEnterForeground() override;
    void onFrameResized(const Size& frameSize) override;
    bool isCaptureFrame(std::uint64_t frame) const;

    ApplicationDelegate& _delegate;
    PlatformBackend& _backend;
    std::uint64_t _framesRun = 0;
    bool _quitRequested = false;
    bool _inBackground = false;
    bool _screenshotFailed = false;
    std::string _screenshotPath;
    std::vector<std::uint64_t> _captureFrames;
    std::function<void(std::uint64_t)> _capture;
    std::function<void(std::uint64_t)> _framePresented;
    // What a capture run visits its frames with between pictures: the tree is
    // walked as a headless run walks it, and nothing is drawn.
    RenderQueue _skippedFrames;
};

} // namespace pw
