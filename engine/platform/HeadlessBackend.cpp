// The back end of runs without a window: no GPU, no audio device, no input but
// what tests and replays inject, and fixed steps as fast as the machine goes.
#include "engine/base/Log.h"
#include "engine/core/RenderQueue.h"
#include "engine/platform/PlatformBackend.h"

namespace pw {
namespace {

class HeadlessBackend final : public PlatformBackend {
public:
    bool isHeadless() const override { return true; }
    bool createWindow(const WindowConfig& config) override
    {
        _frameSize = config.frameSize;
        _hasWindow = true;
        return true;
    }
    bool hasWindow() const override { return _hasWindow; }
    Size getFrameSize() const override { return _frameSize; }
    void pollEvents(PlatformEventSink&) override {}
    // Visits still run headless so that draw order (and touch priority) is known.
    RenderQueue* getRenderQueue() override { return &_queue; }
    void present() override {}
    void waitForNextFrame(double) override {}
    void shutdown() override { _hasWindow = false; }
    bool saveScreenshot(const std::string& path) override
    {
        logError("no picture to save as " + path + ": a headless run draws nothing");
        return false;
    }

private:
    Size _frameSize{1280.0f, 720.0f};
    bool _hasWindow = false;
    RenderQueue _queue;
};

} // namespace

std::unique_ptr<PlatformBackend> createHeadlessBackend()
{
    return std::make_unique<HeadlessBackend>();
}

} // namespace pw
