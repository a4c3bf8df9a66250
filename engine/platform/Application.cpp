/*
 * Drives the game from launch to exit: the delegate launches, then each turn of the loop polls the
 * back end, steps the director once and either presents the frame or, in a capture run, offers it
 * to the capture callback. Platform events come back through the private handlers, which pass them
 * on to the view, the dispatcher and the delegate. Both ways out of run() reset the director
 * before shutting the back end down.
 */
#include "engine/platform/Application.h"

#include <algorithm>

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
    // Destroying an application that is not the registered one leaves the registration alone.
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
    // The view takes the size the back end reports, which need not be the one requested.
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
    RenderQueue* drawing = _backend.getRenderQueue();
    const bool capturing = !_captureFrames.empty();
    director->setRenderQueue(capturing ? &_skippedFrames : drawing);
    while (true) {
        _backend.pollEvents(*this);
        // Tested right after polling, so a quit that arrives there runs no further frame.
        if (_quitRequested || director->isEndRequested()) break;
        // Always the fixed step, so that the same input gives the same frames.
        director->mainLoop(director->getAnimationInterval());
        ++_framesRun;
        if (capturing) {
            // The count has already gone up, so frames number from 1: a list of {3} fires after
            // the third step.
            if (isCaptureFrame(_framesRun) && _capture) {
                director->setRenderQueue(drawing);
                _capture(_framesRun);
                director->setRenderQueue(&_skippedFrames);
            }
        } else {
            _backend.present();
        }
        if (_framePresented) _framePresented(_framesRun);
        if (maxFrames != 0 && _framesRun >= maxFrames) break;
        if (director->isEndRequested()) break;
        if (!capturing) _backend.waitForNextFrame(director->getAnimationInterval());
    }
    // A capture run ends on the skipping queue; the last screenshot and onExit need the drawing
    // one.
    director->setRenderQueue(drawing);
    if (!_screenshotPath.empty()) _screenshotFailed = !_backend.saveScreenshot(_screenshotPath);
    _delegate.onExit();
    // The queue belongs to the back end, so the director lets go of it before shutdown.
    director->setRenderQueue(nullptr);
    director->reset();
    _backend.shutdown();
    g_current = nullptr;
    return 0;
}

void Application::setCaptureFrames(std::vector<std::uint64_t> frames, std::function<void(std::uint64_t)> capture)
{
    // unique drops only adjacent repeats and binary_search needs order, so sorting comes first:
    // {5, 2, 5} becomes {2, 5}.
    std::sort(frames.begin(), frames.end());
    frames.erase(std::unique(frames.begin(), frames.end()), frames.end());
    _captureFrames = std::move(frames);
    _capture = std::move(capture);
}

bool Application::isCaptureFrame(std::uint64_t frame) const
{
    return std::binary_search(_captureFrames.begin(), _captureFrames.end(), frame);
}

bool Application::saveScreenshot(const std::string& path)
{
    return _backend.saveScreenshot(path);
}

void Application::onEnterBackground()
{
    // Repeated reports reach the delegate once.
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
    // Updated first, so the delegate already finds the new size in the view.
    Director::getInstance()->getView().setFrameSize(frameSize);
    _delegate.onScreenSizeChanged(static_cast<int>(frameSize.width), static_cast<int>(frameSize.height));
}

} // namespace pw
