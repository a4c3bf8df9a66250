// The built game as a player's machine runs it, one child process at a time:
// start-up to the title's first frame against a bare start of the same binary
// ("start_ms", "start_ratio"), and the peak resident memory of a headless run
// through every shipped section against a run that only shows the title
// ("peak_rss_mb", "memory_ratio"), each child's own peak.
// Run: build/bin/pw_bench --benchmark_filter=Game
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

#include "BenchSections.h"
#include "ChildProcess.h"

namespace {

using pw::bench::ChildRun;
using pw::bench::DataDir;
using pw::bench::median;
using pw::bench::runGame;
using pw::bench::runGameForMemory;

// The arguments every headless run shares. The game reads the assets it finds
// beside itself, as a player's copy does; a scratch directory takes the user file.
std::vector<std::string> headlessArgs(const DataDir& data, std::vector<std::string> extra)
{
    std::vector<std::string> args{"--headless", "--data-dir", data.path};
    args.insert(args.end(), extra.begin(), extra.end());
    return args;
}

void GameStartToTitle(benchmark::State& state)
{
    const std::string binary = pw::bench::getGameBinary();
    DataDir data;
    if (binary.empty() || data.path.empty()) {
        state.SkipWithError("no palewayfare beside pw_bench, or no scratch directory");
        return;
    }
    const std::vector<std::string> title = headlessArgs(data, {"--frames", "1"});
    const std::vector<std::string> bare{"--version"};
    // Once unmeasured: the page cache, and the user file the first start writes.
    if (!runGame(binary, title).ok || !runGame(binary, bare).ok) {
        state.SkipWithError("the game did not run to its first frame");
        return;
    }
    std::vector<double> titleMs;
    std::vector<double> bareMs;
    for (auto _ : state) {
        // Pairs, so that both see the same machine.
        for (int i = 0; i < 10; ++i) {
            const ChildRun t = runGame(binary, title);
            const ChildRun b = runGame(binary, bare);
            if (!t.ok || !b.ok) {
                state.SkipWithError("a start of the game failed");
                return;
            }
            titleMs.push_back(t.wallMs);
            bareMs.push_back(b.wallMs);
        }
    }
    const double t = median(titleMs);
    const double b = median(bareMs);
    state.counters["start_ms"] = t;
    state.counters["bare_start_ms"] = b;
    state.counters["start_ratio"] = b > 0.0 ? t / b : 0.0;
}
BENCHMARK(GameStartToTitle)->Iterations(1)->Unit(benchmark::kMillisecond);

// The run's result file names the section it played; a run that fell back to
// the title names none.
bool playedSection(const std::string& resultFile, const pw::bench::Section& section)
{
    std::ifstream in(resultFile);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return text.find("\"level\":\"" + section.name + "\"") != std::string::npos;
}

// Long enough for a section to load, settle and play two seconds.
constexpr const char* kFramesPerRun = "180";

void GamePeakMemory(benchmark::State& state)
{
    const std::string binary = pw::bench::getGameBinary();
    DataDir data;
    if (binary.empty() || data.path.empty()) {
        state.SkipWithError("no palewayfare beside pw_bench, or no scratch directory");
        return;
    }
    const std::vector<pw::bench::Section> sections = pw::bench::findShippedSections();
    if (sections.empty()) {
        state.SkipWithError("no section with both maps under content/map");
        return;
    }
    double titlePeak = 0.0;
    double peak = 0.0;
    double waitPeak = 0.0;
    std::string peakSection;
    for (auto _ : state) {
        const ChildRun title = runGameForMemory(binary, headlessArgs(data, {"--frames", kFramesPerRun}));
        if (!title.ok) {
            state.SkipWithError("the title run failed, or its memory could not be read");
            return;
        }
        titlePeak = title.maxRssMb;
        for (const pw::bench::Section& section : sections) {
            if (!pw::bench::isInBuiltAssets(section)) {
                state.SkipWithError(("section " + section.name + " is not in build/assets: build palewayfare").c_str());
                return;
            }
            const std::string result = data.path + "/result.json";
            const ChildRun run = runGameForMemory(
                binary, headlessArgs(data, {"--level", section.name, "--frames", kFramesPerRun, "--result", result}));
            if (!run.ok || !playedSection(result, section)) {
                state.SkipWithError(("the run of section " + section.name + " failed or did not reach it").c_str());
                return;
            }
            state.counters["rss_mb_" + section.name] = run.maxRssMb;
            waitPeak = std::max(waitPeak, run.waitRssMb);
            if (run.maxRssMb > peak) {
                peak = run.maxRssMb;
                peakSection = section.name;
            }
        }
    }
    state.counters["title_rss_mb"] = titlePeak;
    state.counters["peak_rss_mb"] = peak;
    state.counters["memory_ratio"] = titlePeak > 0.0 ? peak / titlePeak : 0.0;
    state.counters["wait4_peak_rss_mb"] = waitPeak;
    state.SetLabel("peak in " + peakSection);
}
BENCHMARK(GamePeakMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
