/*
 * The run loop hands in each presented frame, and the object keeps the earliest moments and the
 * highest draw counts it sees; finish() turns them into the JSON line. Zero means "not seen yet"
 * in the stored moments and in the play start frame, so each is set once and then left alone. The
 * launch time given to the constructor has to come from monotonicNs(), because finish() subtracts
 * it from moments read on that clock.
 */
#include "app/RunTiming.h"

#include <algorithm>
#include <ctime>
#include <utility>

#include <json/value.h>
#include <json/writer.h>

#include "app/MainScene.h"
#include "engine/core/Director.h"
#include "engine/platform/AtomicWrite.h"
#include "engine/render/GLRenderer.h"
#include "world/Universe.h"

namespace pw {

namespace {

std::int64_t readClock(clockid_t clock)
{
    // Seconds and nanoseconds are joined in 64 bits: 2 s and 5 ns give 2000000005.
    timespec now{};
    clock_gettime(clock, &now);
    return static_cast<std::int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec;
}

} // namespace

std::int64_t RunTiming::monotonicNs()
{
    return readClock(CLOCK_MONOTONIC);
}

std::int64_t RunTiming::processCpuNs()
{
    return readClock(CLOCK_PROCESS_CPUTIME_ID);
}

RunTiming::RunTiming(std::string file, std::int64_t launchNs) : _file(std::move(file)), _launchNs(launchNs) {}

void RunTiming::onFramePresented(std::uint64_t frame)
{
    _lastFrame = frame;
    if (GLRenderer* renderer = GLRenderer::getCurrent()) {
        // The stats of the frame just presented.
        const unsigned calls = renderer->getFrameStats().drawCalls;
        _maxDrawCalls = std::max(_maxDrawCalls, calls);
        if (dynamic_cast<MainScene*>(Director::getInstance()->getRunningScene())) {
            _titleMaxDrawCalls = std::max(_titleMaxDrawCalls, calls);
        }
    }
    // The wait for drawing below happens only on a frame that sets one of these two moments, so
    // other frames are not slowed by it.
    const bool wantFirst = _firstFrameNs == 0;
    auto* title = dynamic_cast<MainScene*>(Director::getInstance()->getRunningScene());
    const bool wantTitle = _titleShownNs == 0 && title && title->getIsFullyShown();
    if (wantFirst || wantTitle) {
        // A frame counts once it is drawn, not once it is handed over.
        if (GLRenderer* renderer = GLRenderer::getCurrent()) renderer->finish();
        const std::int64_t now = monotonicNs();
        if (wantFirst) _firstFrameNs = now;
        if (wantTitle) _titleShownNs = now;
    }
    Universe* universe = Universe::getInstance();
    // Taken once per run: a later level does not restart the count, so everything after the first
    // playable frame is included.
    if (_playStartFrame == 0 && universe->getIsLoaded() && !universe->getTransforming()) {
        _playStartFrame = frame;
        _playStartNs = monotonicNs();
        _playStartCpuNs = processCpuNs();
    }
}

bool RunTiming::finish()
{
    Json::Value out;
    // A moment that never came stays 0 instead of turning into a negative time. With a launch at
    // 5000000 ns, a moment at 25000000 ns gives 20.0 ms.
    auto ms = [this](std::int64_t ns) { return ns > 0 ? static_cast<double>(ns - _launchNs) / 1e6 : 0.0; };
    out["firstFrameMs"] = ms(_firstFrameNs);
    out["titleShownMs"] = ms(_titleShownNs);
    // The same moments on the machine's monotonic clock, for a parent that
    // measures from the spawn.
    out["firstFrameClockNs"] = static_cast<Json::Int64>(_firstFrameNs);
    out["titleShownClockNs"] = static_cast<Json::Int64>(_titleShownNs);
    // The start frame itself is not counted: start 100 and last 160 give 60. With no frame played,
    // both play times below are written as 0.
    const std::uint64_t played = _playStartFrame > 0 ? _lastFrame - _playStartFrame : 0;
    out["playFrames"] = static_cast<Json::UInt64>(played);
    out["playCpuMs"] = played > 0 ? static_cast<double>(processCpuNs() - _playStartCpuNs) / 1e6 : 0.0;
    out["playWallMs"] = played > 0 ? static_cast<double>(monotonicNs() - _playStartNs) / 1e6 : 0.0;
    out["maxDrawCalls"] = _maxDrawCalls;
    out["titleMaxDrawCalls"] = _titleMaxDrawCalls;
    Json::StreamWriterBuilder writer;
    writer["indentation"] = "";
    const std::string text = Json::writeString(writer, out) + "\n";
    return writeFileAtomically(_file, text.data(), text.size());
}

} // namespace pw
