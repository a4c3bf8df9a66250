// The built game windowed (SDL's offscreen driver, a software rasterizer, 1280 x
// 720, paced at 60 frames a second) side by side with pw_bare_window, the least
// a window of the same kind costs, one child process at a time:
// - WindowedStart: spawn to the first frame drawn ("first_frame_ratio" over the
//   bare window's, goal <= 1.5) and to the title shown whole, past its opening
//   fade ("title_shown_ratio" over the bare first frame; no goal: the opening's
//   hold and fade are timed by design), with the title's draw calls.
// - WindowedPeakMemory: every shipped section played windowed, its own peak
//   resident memory against the bare window drawing the same full-screen quads
//   ("memory_goal_ratio" = peak / (bare + 40 MiB), goal <= 1).
// - WindowedReplayCpu: solution replays played windowed to their end, the CPU
//   of the whole process (rasterizer threads included) per rendered frame of the
//   level ("cpu_goal_ratio" = worst / 4 ms, goal <= 1; "cpu_ratio_vs_bare" over
//   the bare window's), and the worst frame's draw calls on any screen of the run
//   ("draw_calls_goal_ratio" = calls / 20, goal <= 1).
// Run: build/bin/pw_bench --benchmark_filter=Windowed
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

#include <json/reader.h>
#include <json/value.h>

#include "BenchSections.h"
#include "ChildProcess.h"

namespace {

using pw::bench::ChildRun;
using pw::bench::DataDir;
using pw::bench::median;

// What a level frame fills the whole screen with: its colour (which the game
// now takes as the clear) and two stacked backdrop layers. The bare window
// clears and draws that many opaque full-screen quads of a backdrop-sized picture.
constexpr const char* kFullScreenQuads = "2";
constexpr double kGoalFirstFrameRatio = 1.5;
constexpr double kGoalMemoryOverBareMb = 40.0;
constexpr double kGoalCpuMsPerFrame = 4.0;
constexpr double kGoalDrawCalls = 20.0;
// Long enough for the title's opening to end (about 1.1 s).
constexpr const char* kTitleFrames = "100";
// Long enough for a section to load, settle and play a second.
constexpr const char* kSectionFrames = "120";
constexpr const char* kBareFrames = "300";
constexpr int kStartPairs = 5;
// Solution replays played to their end: the first levels of both chapters and
// the busiest of each (the most moving pieces, the most frames).
const char* const kReplays[] = {"1_1_1", "1_7_1", "3_2_1", "3_4_1"};

std::string bareWindowBinary()
{
    const std::string game = pw::bench::getGameBinary();
    if (game.empty()) return {};
    const std::filesystem::path bare = std::filesystem::path(game).parent_path() / "pw_bare_window";
    std::error_code ec;
    return std::filesystem::is_regular_file(bare, ec) ? bare.string() : std::string{};
}

// Children draw into a window of the offscreen driver and play no sound.
void windowedEnvironment()
{
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
}

Json::Value readJson(const std::string& file)
{
    std::ifstream in(file);
    Json::Value value;
    Json::CharReaderBuilder builder;
    std::string errors;
    if (!in || !Json::parseFromStream(builder, in, &value, &errors) || !value.isObject()) return Json::Value{};
    return value;
}

struct Binaries {
    std::string game;
    std::string bare;
    bool ok() const { return !game.empty() && !bare.empty(); }
};

Binaries findBinaries(benchmark::State& state)
{
    windowedEnvironment();
    Binaries found{pw::bench::getGameBinary(), bareWindowBinary()};
    if (!found.ok()) state.SkipWithError("no palewayfare or pw_bare_window beside pw_bench");
    return found;
}

void WindowedStart(benchmark::State& state)
{
    const Binaries bin = findBinaries(state);
    DataDir data;
    if (!bin.ok() || data.path.empty()) return;
    const std::string timing = data.path + "/timing.json";
    const std::string report = data.path + "/bare.json";
    const std::vector<std::string> game{"--data-dir", data.path, "--frames", kTitleFrames, "--timing", timing};
    const std::vector<std::string> bare{"--quads", kFullScreenQuads, "--frames", "2", "--report", report};
    // Once unmeasured: the page cache, and the user file the first start writes.
    pw::bench::runGame(bin.game, game);
    pw::bench::runGame(bin.bare, bare);
    std::vector<double> firstMs, titleMs, bareMs;
    unsigned titleCalls = 0;
    for (auto _ : state) {
        // Pairs, so that both see the same machine.
        for (int i = 0; i < kStartPairs; ++i) {
            const ChildRun g = pw::bench::runGame(bin.game, game);
            const Json::Value t = readJson(timing);
            const ChildRun b = pw::bench::runGame(bin.bare, bare);
            const Json::Value r = readJson(report);
            const double first = t.get("firstFrameClockNs", 0).asDouble();
            const double shown = t.get("titleShownClockNs", 0).asDouble();
            const double bareFirst = r.get("first_frame_ns", 0).asDouble();
            if (!g.ok || !b.ok || first <= 0.0 || shown <= 0.0 || bareFirst <= 0.0) {
                state.SkipWithError("a windowed start failed, or its report is missing");
                return;
            }
            firstMs.push_back((first - static_cast<double>(g.spawnNs)) / 1e6);
            titleMs.push_back((shown - static_cast<double>(g.spawnNs)) / 1e6);
            bareMs.push_back((bareFirst - static_cast<double>(b.spawnNs)) / 1e6);
            titleCalls = std::max(titleCalls, t.get("titleMaxDrawCalls", 0).asUInt());
        }
    }
    const double first = median(firstMs);
    const double title = median(titleMs);
    const double bareFirst = median(bareMs);
    state.counters["first_frame_ms"] = first;
    state.counters["title_shown_ms"] = title;
    state.counters["bare_first_frame_ms"] = bareFirst;
    state.counters["first_frame_ratio"] = bareFirst > 0.0 ? first / bareFirst : 0.0;
    state.counters["title_shown_ratio"] = bareFirst > 0.0 ? title / bareFirst : 0.0;
    state.counters["first_frame_goal_ratio"] = bareFirst > 0.0 ? first / bareFirst / kGoalFirstFrameRatio : 0.0;
    state.counters["title_draw_calls"] = titleCalls;
    state.counters["title_draw_calls_goal_ratio"] = titleCalls / kGoalDrawCalls;
}
BENCHMARK(WindowedStart)->Iterations(1)->Unit(benchmark::kMillisecond);

void WindowedPeakMemory(benchmark::State& state)
{
    const Binaries bin = findBinaries(state);
    DataDir data;
    if (!bin.ok() || data.path.empty()) return;
    const std::vector<pw::bench::Section> sections = pw::bench::findShippedSections();
    double peak = 0.0;
    double bareMb = 0.0;
    std::string peakSection;
    for (auto _ : state) {
        const ChildRun bare = pw::bench::runGameForMemory(bin.bare, {"--quads", kFullScreenQuads, "--frames", kSectionFrames});
        if (!bare.ok) {
            state.SkipWithError("the bare window failed, or its memory could not be read");
            return;
        }
        bareMb = bare.maxRssMb;
        for (const pw::bench::Section& section : sections) {
            if (!pw::bench::isInBuiltAssets(section)) {
                state.SkipWithError(("section " + section.name + " is not in build/assets: build palewayfare").c_str());
                return;
            }
            const std::string result = data.path + "/result.json";
            std::filesystem::remove(result);
            const ChildRun run = pw::bench::runGameForMemory(
                bin.game, {"--data-dir", data.path, "--level", section.name, "--frames", kSectionFrames, "--result", result});
            if (!run.ok || readJson(result).get("level", "").asString() != section.name) {
                state.SkipWithError(("the windowed run of " + section.name + " failed or did not reach it").c_str());
                return;
            }
            state.counters["rss_mb_" + section.name] = run.maxRssMb;
            if (run.maxRssMb > peak) {
                peak = run.maxRssMb;
                peakSection = section.name;
            }
        }
    }
    state.counters["peak_rss_mb"] = peak;
    state.counters["bare_rss_mb"] = bareMb;
    state.counters["over_bare_mb"] = peak - bareMb;
    state.counters["memory_goal_ratio"] = peak / (bareMb + kGoalMemoryOverBareMb);
    state.SetLabel("peak in " + peakSection);
}
BENCHMARK(WindowedPeakMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

void WindowedReplayCpu(benchmark::State& state)
{
    const Binaries bin = findBinaries(state);
    DataDir data;
    if (!bin.ok() || data.path.empty()) return;
    const std::string replays = std::string(PW_SOURCE_DIR) + "/content/replays/";
    const std::string report = data.path + "/bare.json";
    double worstMs = 0.0;
    double bareMs = 0.0;
    unsigned worstCalls = 0;
    std::string worstReplay, busiestReplay;
    for (auto _ : state) {
        for (const char* name : kReplays) {
            // Each replay from a fresh user file, as the golden tests play it.
            DataDir fresh;
            const std::string timing = fresh.path + "/timing.json";
            const std::string result = fresh.path + "/result.json";
            const ChildRun run = pw::bench::runGame(bin.game, {"--data-dir", fresh.path, "--replay", replays + name + ".txt",
                                                               "--timing", timing, "--result", result});
            const Json::Value t = readJson(timing);
            const double frames = t.get("playFrames", 0).asDouble();
            if (!run.ok || frames <= 0.0 || readJson(result).get("outcome", "").asString() != "complete") {
                state.SkipWithError((std::string("the windowed replay of ") + name + " did not finish").c_str());
                return;
            }
            const double ms = t.get("playCpuMs", 0).asDouble() / frames;
            const unsigned calls = t.get("maxDrawCalls", 0).asUInt();
            state.counters[std::string("cpu_ms_per_frame_") + name] = ms;
            state.counters[std::string("draw_calls_") + name] = calls;
            if (ms > worstMs) {
                worstMs = ms;
                worstReplay = name;
            }
            if (calls > worstCalls) {
                worstCalls = calls;
                busiestReplay = name;
            }
        }
        const ChildRun bare = pw::bench::runGame(bin.bare, {"--quads", kFullScreenQuads, "--frames", kBareFrames, "--report", report});
        const Json::Value r = readJson(report);
        const double frames = r.get("play_frames", 0).asDouble();
        if (!bare.ok || frames <= 0.0) {
            state.SkipWithError("the bare window failed, or its report is missing");
            return;
        }
        bareMs = r.get("play_cpu_ns", 0).asDouble() / 1e6 / frames;
    }
    state.counters["cpu_ms_per_frame"] = worstMs;
    state.counters["bare_cpu_ms_per_frame"] = bareMs;
    state.counters["cpu_goal_ratio"] = worstMs / kGoalCpuMsPerFrame;
    state.counters["cpu_ratio_vs_bare"] = bareMs > 0.0 ? worstMs / bareMs : 0.0;
    state.counters["draw_calls"] = worstCalls;
    state.counters["draw_calls_goal_ratio"] = worstCalls / kGoalDrawCalls;
    state.SetLabel("most CPU in " + worstReplay + ", most draw calls in " + busiestReplay);
}
BENCHMARK(WindowedReplayCpu)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
