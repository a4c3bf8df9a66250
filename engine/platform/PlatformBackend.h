// The one seam between the engine and the machine it runs on: a window with a GL
// context, input and lifecycle events, and frame pacing. The headless back end
// (tests, replays, CI) and the SDL back end (desktop, later phones) sit side by
// side behind it; nothing above this file knows which one runs.
#pragma once

#include <memory>
#include <string>

#include "engine/base/Size.h"

namespace pw {

class RenderQueue;

struct GLContextAttributes {
    int redBits = 8;
    int greenBits = 8;
    int blueBits = 8;
    int alphaBits = 8;
    int depthBits = 24;
    int stencilBits = 8;
};

struct WindowConfig {
    std::string title;
    Size frameSize{1280.0f, 720.0f};
    bool resizable = true;
    bool vsync = true;
    GLContextAttributes gl;
};

// What the back end reports while polling; the application forwards it to the
// director, the event dispatcher and the game's delegate.
class PlatformEventSink {
public:
    virtual ~PlatformEventSink() = default;
    virtual void onQuitRequested() = 0;
    virtual void onEnterBackground() = 0;
    virtual void onEnterForeground() = 0;
    virtual void onFrameResized(const Size& frameSize) = 0;
};

class PlatformBackend {
public:
    virtual ~PlatformBackend() = default;

    virtual bool isHeadless() const = 0;
    // Creates (or, when one exists, resizes) the window and its GL context.
    virtual bool createWindow(const WindowConfig& config) = 0;
    virtual bool hasWindow() const = 0;
    virtual Size getFrameSize() const = 0;
    // Reads pending input and lifecycle events; input goes to the director's dispatcher.
    virtual void pollEvents(PlatformEventSink& sink) = 0;
    // The queue the director draws into, or null to skip drawing.
    virtual RenderQueue* getRenderQueue() = 0;
    // Shows the frame the director has just drawn.
    virtual void present() = 0;
    // Paces the loop to real time; the headless back end returns at once.
    virtual void waitForNextFrame(double intervalSeconds) = 0;
    virtual void shutdown() = 0;
    // Draws the running scene once more and writes it as a PNG; false headless.
    virtual bool saveScreenshot(const std::string& path) = 0;

    // A desktop window's own settings; nothing happens without a window.
    virtual void setFullscreen(bool fullscreen) { (void)fullscreen; }
    virtual bool isFullscreen() const { return false; }
    // The picture the desktop shows for the window (a PNG file's full path).
    virtual void setWindowIcon(const std::string& imagePath) { (void)imagePath; }
    // Game controllers: how much of a stick's travel is ignored (0..0.95), and
    // the player's own mapping list, read after the game's.
    virtual void setControllerDeadZone(float deadZone) { (void)deadZone; }
    virtual void addControllerMappings(const std::string& mappingFile) { (void)mappingFile; }
};

std::unique_ptr<PlatformBackend> createHeadlessBackend();
std::unique_ptr<PlatformBackend> createSdlBackend();

} // namespace pw
