// A shipped section played as the game plays it, drawn with the GL ES renderer
// under SDL's offscreen driver (a software rasterizer will do): the draw calls of
// its worst frame ("draw_calls", goal <= 20, and "draw_calls_goal_ratio") and the
// CPU time one second of play at 60 frames per second takes, this process's
// rasterizer threads included ("cpu_per_second_ratio", the share of one core).
// Run: build/bin/pw_bench --benchmark_filter=PlayRender
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "BenchSections.h"
#include "app/AppController.h"
#include "app/AppDelegate.h"
#include "audio/AudioManager.h"
#include "data/ChapterLevelManager.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/base/Log.h"
#include "engine/base/ReleasePool.h"
#include "engine/core/Director.h"
#include "engine/core/Scheduler.h"
#include "engine/platform/Application.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/PlatformBackend.h"
#include "engine/render/GLRenderer.h"
#include "world/UnitLayer.h"
#include "world/Universe.h"

namespace {

constexpr double kGoalDrawCalls = 20.0;
constexpr int kSettleFrames = 30; // after the level is loaded and its fade is over
constexpr int kMeasuredFrames = 60; // one second of play
constexpr std::uint64_t kFrameCap = 1200; // a section that never settles stops here

// The SDL back end with its window, made once and kept for the whole process:
// SDL does not come back cleanly after it has been shut down, and other
// benchmarks may hold their own window meanwhile.
pw::PlatformBackend* sharedBackend(const std::string& assets)
{
    static std::unique_ptr<pw::PlatformBackend> backend;
    static bool tried = false;
    if (!tried) {
        tried = true;
        // The back end reads its controller mappings from the assets.
        pw::FileUtils& files = pw::FileUtils::getInstance();
        const std::vector<std::string> savedPaths = files.getSearchPaths();
        files.setSearchPaths(pw::app::searchPathsForRoots({assets}));
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        backend = pw::createSdlBackend();
        pw::WindowConfig config;
        config.title = pw::app::AppDelegate::kWindowTitle;
        config.frameSize = pw::Size{1280.0f, 720.0f};
        // What the game's delegate asks for.
        pw::app::AppDelegate delegate{pw::app::LaunchOptions{}};
        config.gl = delegate.getGLContextAttributes();
        if (!backend->createWindow(config)) backend.reset();
        files.setSearchPaths(savedPaths);
    }
    return backend.get();
}

// Hands the application the shared back end, leaving it open when a run ends.
class KeptBackend final : public pw::PlatformBackend {
public:
    explicit KeptBackend(pw::PlatformBackend& inner) : _inner(inner) {}
    bool isHeadless() const override { return _inner.isHeadless(); }
    bool createWindow(const pw::WindowConfig& config) override { return _inner.createWindow(config); }
    bool hasWindow() const override { return _inner.hasWindow(); }
    pw::Size getFrameSize() const override { return _inner.getFrameSize(); }
    void pollEvents(pw::PlatformEventSink& sink) override { _inner.pollEvents(sink); }
    pw::RenderQueue* getRenderQueue() override { return _inner.getRenderQueue(); }
    void present() override { _inner.present(); }
    void waitForNextFrame(double intervalSeconds) override { _inner.waitForNextFrame(intervalSeconds); }
    void shutdown() override {}
    bool saveScreenshot(const std::string& path) override { return _inner.saveScreenshot(path); }

private:
    pw::PlatformBackend& _inner;
};

double readCpuClock(clockid_t clock)
{
    timespec now{};
    clock_gettime(clock, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// Watches the frames from inside the director's loop: waits for the section to
// be loaded and settled, then keeps one second of draw calls and CPU time.
struct PlaySampler {
    int settled = 0;
    int measured = 0;
    double cpuStart = 0.0;
    double cpuSeconds = 0.0;
    // The game's own thread alone: what is left once the rasterizer's threads are set aside.
    double mainStart = 0.0;
    double mainSeconds = 0.0;
    unsigned maxDrawCalls = 0;
    double sumDrawCalls = 0.0;

    bool isDone() const { return measured > kMeasuredFrames; }

    void onFrame()
    {
        if (isDone()) return;
        pw::Universe* universe = pw::Universe::getInstance();
        if (measured == 0) {
            const bool playing = universe->getIsLoaded() && !universe->getTransforming();
            settled = playing ? settled + 1 : 0;
            if (settled < kSettleFrames) return;
            cpuStart = readCpuClock(CLOCK_PROCESS_CPUTIME_ID);
            mainStart = readCpuClock(CLOCK_THREAD_CPUTIME_ID);
            measured = 1;
            return;
        }
        // The stats of the frame drawn last, which this callback's frame follows.
        if (pw::GLRenderer* renderer = pw::GLRenderer::getCurrent()) {
            const unsigned calls = renderer->getLastFrameStats().drawCalls;
            maxDrawCalls = std::max(maxDrawCalls, calls);
            sumDrawCalls += calls;
        }
        if (++measured > kMeasuredFrames) {
            cpuSeconds = readCpuClock(CLOCK_PROCESS_CPUTIME_ID) - cpuStart;
            mainSeconds = readCpuClock(CLOCK_THREAD_CPUTIME_ID) - mainStart;
            if (pw::Application* application = pw::Application::getInstance()) application->requestQuit();
        }
    }
};

// A scratch writable directory for the run's user file (with a trailing slash).
struct ScratchData : pw::bench::ScratchFolder {
    ScratchData() : ScratchFolder("pw-bench-play")
    {
        if (!path.empty()) path += "/";
    }
};

// Plays `section` through the game's own launch, as `--level C_L_S` does, and
// puts every singleton it touched back as it found it.
PlaySampler playSection(pw::PlatformBackend& shared, const pw::bench::Section& section, const std::string& assets,
                        const std::string& dataDir)
{
    pw::FileUtils& files = pw::FileUtils::getInstance();
    pw::ChapterLevelManager& levels = pw::ChapterLevelManager::getInstance();
    const std::vector<std::string> savedPaths = files.getSearchPaths();
    const int savedChapter = levels.getCurrentChapter();
    const int savedLevel = levels.getCurrentLevel();
    pw::UnitFactory* savedFactory = pw::UnitLayer::getUnitFactory();
    files.setSearchPaths(pw::app::searchPathsForRoots({assets}));
    files.setWritablePath(dataDir);
    pw::AudioEngine::getInstance().useBackend(std::make_unique<pw::SilentAudioBackend>());
    pw::AudioManager::getInstance().reset();
    pw::AppController::getInstance()->resetForTesting();

    PlaySampler sampler;
    pw::Director* director = pw::Director::getInstance();
    // The launch skips making a view that exists; it still needs the view's size.
    director->getView().setFrameSize(shared.getFrameSize());
    director->getScheduler()->scheduleUpdate(&sampler, 1, false, [&sampler](float) { sampler.onFrame(); });
    {
        pw::app::LaunchOptions launch;
        launch.startChapter = section.chapter;
        launch.startLevel = section.level;
        launch.startSection = section.section;
        KeptBackend backend(shared);
        pw::app::AppDelegate delegate(launch);
        pw::Application application(delegate, backend);
        application.run(kFrameCap);
    }
    director->getScheduler()->unscheduleUpdate(&sampler);

    pw::AppController::getInstance()->resetForTesting();
    pw::Universe::getInstance()->resetForTesting();
    pw::UnitLayer::setUnitFactory(savedFactory);
    director->reset();
    pw::ReleasePool::getInstance().clear();
    pw::AudioManager::getInstance().reset();
    pw::AudioEngine::getInstance().useBackend(nullptr);
    files.setWritablePath("");
    files.setSearchPaths(savedPaths);
    levels.setCurrentChapterLevel(savedChapter, savedLevel);
    return sampler;
}

void playRender(benchmark::State& state, const pw::bench::Section& section)
{
    // Missing sounds and the like are the content's business, not this figure's.
    pw::setLogLevel(pw::LogLevel::Error);
    // The launch reads the catalogue as the build ships it, scrambled.
    const std::string assets = pw::bench::getBuiltAssetsDir();
    if (assets.empty()) {
        state.SkipWithError("no build/assets beside pw_bench (build palewayfare)");
        return;
    }
    if (!pw::bench::isInBuiltAssets(section)) {
        state.SkipWithError(("section " + section.name + " is not in build/assets: build palewayfare").c_str());
        return;
    }
    pw::PlatformBackend* shared = sharedBackend(assets);
    if (!shared) {
        state.SkipWithError("no GL context under the offscreen driver");
        return;
    }
    ScratchData data;
    if (data.path.empty()) {
        state.SkipWithError("no scratch directory for the user file");
        return;
    }
    PlaySampler sampler;
    for (auto _ : state) sampler = playSection(*shared, section, assets, data.path);
    if (!sampler.isDone()) {
        state.SkipWithError(("section " + section.name + " did not settle into play").c_str());
        return;
    }
    state.counters["draw_calls"] = sampler.maxDrawCalls;
    state.counters["draw_calls_mean"] = sampler.sumDrawCalls / kMeasuredFrames;
    state.counters["draw_calls_goal_ratio"] = sampler.maxDrawCalls / kGoalDrawCalls;
    state.counters["cpu_per_second_ratio"] = sampler.cpuSeconds;
    state.counters["main_thread_cpu_per_second"] = sampler.mainSeconds;
}

// One instance per section found in the source tree when the benchmarks start.
[[maybe_unused]] const bool registered = [] {
    for (const pw::bench::Section& section : pw::bench::findShippedSections()) {
        benchmark::RegisterBenchmark(("PlayRender/" + section.name).c_str(),
                                     [section](benchmark::State& state) { playRender(state, section); })
            ->Iterations(1)
            ->Unit(benchmark::kMillisecond);
    }
    return true;
}();

} // namespace
