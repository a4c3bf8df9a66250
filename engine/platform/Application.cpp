/*
 * Runs the game from launch to exit: run() starts the delegate, then each pass polls the back end,
 * steps the director once and presents the frame, until a quit, an end request or the frame limit.
 * pollEvents receives this object as its event sink, which is how quit, background and resize
 * reports reach the director and the delegate. A quit only sets a flag, which the loop reads after
 * polling.
 */
#include "engine/platform/Application.h"

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/events/EventDispatcher.h"

namespace pw {
namespace {
Application* g_current = nullptr;
}

Application::Application(ApplicationDelegate& delegate, PlatformBackend& backend)
    : _delegate(delegate), _backend(backend)
{
}

Application::~Application()
{
    // Another application may have taken over g_current since, and its pointer must stay.
    if (g_current == this) g_current = nullptr;
}

Application* Application::getInstance()
{
    return g_current;
}

bool Application::createView(const std::string& title, const Size& frameSize)
{
    WindowConfig config;
    config.title = title;
    config.frameSize = frameSize;
    config.gl = _delegate.getGLContextAttributes();
    if (!_backend.createWindow(config)) return false;
    Director::getInstance()->getView().setFrameSize(_backend.getFrameSize());
    return true;
}

void Application::setFrameSize(const Size& frameSize)
{
    createView("", frameSize);
}

int Application::run(std::uint64_t maxFrames)
{
    g_current = this;
    Director* director = Director::getInstance();
    if (!_delegate.onLaunch()) {
        logError("the game could not start");
        director->reset();
        _backend.shutdown();
        g_current = nullptr;
        return 1;
    }
    director->setRenderQueue(_backend.getRenderQueue());
    while (true) {
        _backend.pollEvents(*this);
        // Tested straight after polling, so a quit that arrives there costs no further frame.
        if (_quitRequested || director->isEndRequested()) break;
        // Always the fixed step, so that the same input gives the same frames.
        director->mainLoop(director->getAnimationInterval());
        _backend.present();
        ++_framesRun;
        // With maxFrames 3, the third frame is still presented, then the loop ends without
        // waiting.
        if (maxFrames != 0 && _framesRun >= maxFrames) break;
        if (director->isEndRequested()) break;
        _backend.waitForNextFrame(director->getAnimationInterval());
    }
    // Saved before shutdown, while the back end is still up.
    if (!_screenshotPath.empty()) _screenshotFailed = !_backend.saveScreenshot(_screenshotPath);
    _delegate.onExit();
    director->setRenderQueue(nullptr);
    director->reset();
    _backend.shutdown();
    g_current = nullptr;
    return 0;
}

void Application::onEnterBackground()
{
    // A repeated report is dropped, so the delegate sees background and foreground strictly in
    // turn.
    if (_inBackground) return;
    _inBackground = true;
    // Fingers down when the app left will never report their end.
    Director::getInstance()->getEventDispatcher()->cancelAllTouches();
    _delegate.onEnterBackground();
}

void Application::onEnterForeground()
{
    if (!_inBackground) return;
    _inBackground = false;
    _delegate.onEnterForeground();
}

void Application::onFrameResized(const Size& frameSize)
{
    Director::getInstance()->getView().setFrameSize(frameSize);
    _delegate.onScreenSizeChanged(static_cast<int>(frameSize.width), static_cast<int>(frameSize.height));
}

} // namespace pw
