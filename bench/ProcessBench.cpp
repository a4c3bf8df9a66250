// The built game as a player's machine runs it, one child process at a time:
// start-up to the title's first frame against a bare start of the same binary
// ("start_ms", "start_ratio"), and the peak resident memory of a headless run
// through every shipped section against a run that only shows the title
// ("peak_rss_mb", "memory_ratio"), each child's own peak.
// Run: build/bin/pw_bench --benchmark_filter=Game
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/ptrace.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "BenchSections.h"

extern char** environ;

namespace {

struct ChildRun {
    bool ok = false; // started and exited with status 0
    double wallMs = 0.0;
    double maxRssMb = 0.0; // runGameForMemory only
    double waitRssMb = 0.0; // the same run's wait4 ru_maxrss, kept to show how far off it is
};

// A fresh writable directory for the children.
struct DataDir : pw::bench::ScratchFolder {
    DataDir() : ScratchFolder("pw-bench") {}
};

std::vector<std::string> commandLine(const std::string& binary, const std::vector<std::string>& args)
{
    std::vector<std::string> words{binary};
    words.insert(words.end(), args.begin(), args.end());
    return words;
}

std::vector<char*> argvOf(std::vector<std::string>& words)
{
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    return argv;
}

// Runs the game with `args`, its output thrown away, and waits for it. The wall
// time runs from just before the spawn to the reaped exit.
ChildRun runGame(const std::string& binary, const std::vector<std::string>& args)
{
    std::vector<std::string> words = commandLine(binary, args);
    std::vector<char*> argv = argvOf(words);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    ChildRun run;
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, binary.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return run;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return run;
    const auto end = std::chrono::steady_clock::now();
    run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    run.wallMs = std::chrono::duration<double, std::milli>(end - start).count();
    return run;
}

// The peak resident memory of a process that is still alive, in megabytes.
double peakResidentMb(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string key;
    while (status >> key) {
        if (key == "VmHWM:") {
            double kilobytes = 0.0;
            status >> kilobytes;
            return kilobytes / 1024.0;
        }
        status.ignore(4096, '\n');
    }
    return 0.0;
}

// Runs the game as runGame does and reads its own peak resident memory as it
// exits. Not the wait4 figure: a child's ru_maxrss keeps the high-water mark of
// the address space it was forked from, so every child of this (large) process
// would report at least this process's size. Traced, the child stops on its way
// out with its memory still mapped, and /proc tells its peak.
ChildRun runGameForMemory(const std::string& binary, const std::vector<std::string>& args)
{
    std::vector<std::string> words = commandLine(binary, args);
    std::vector<char*> argv = argvOf(words);
    ChildRun run;
    const pid_t pid = fork();
    if (pid < 0) return run;
    if (pid == 0) {
        // Only async-signal-safe calls between fork and exec.
        const int devNull = open("/dev/null", O_WRONLY);
        if (devNull >= 0) {
            dup2(devNull, 1);
            dup2(devNull, 2);
        }
        if (ptrace(PTRACE_TRACEME, 0, nullptr, nullptr) != 0) _exit(126);
        execve(binary.c_str(), argv.data(), environ);
        _exit(127);
    }
    int status = 0;
    // The first stop is the exec itself.
    if (waitpid(pid, &status, 0) != pid || !WIFSTOPPED(status)) return run;
    ptrace(PTRACE_SETOPTIONS, pid, nullptr, reinterpret_cast<void*>(PTRACE_O_TRACEEXIT | PTRACE_O_EXITKILL));
    int deliver = 0;
    rusage usage{};
    while (true) {
        ptrace(PTRACE_CONT, pid, nullptr, reinterpret_cast<void*>(static_cast<long>(deliver)));
        deliver = 0;
        if (wait4(pid, &status, 0, &usage) != pid) return run;
        if (WIFEXITED(status) || WIFSIGNALED(status)) break;
        if (!WIFSTOPPED(status)) continue;
        if ((status >> 8) == (SIGTRAP | (PTRACE_EVENT_EXIT << 8))) {
            run.maxRssMb = peakResidentMb(pid);
        } else if (WSTOPSIG(status) != SIGTRAP) {
            // The game's own signals go on to it.
            deliver = WSTOPSIG(status);
        }
    }
    run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0 && run.maxRssMb > 0.0;
    run.waitRssMb = static_cast<double>(usage.ru_maxrss) / 1024.0; // kilobytes on Linux
    return run;
}

double median(std::vector<double> values)
{
    if (values.empty()) return 0.0;
    std::sort(values.begin(), values.end());
    const std::size_t mid = values.size() / 2;
    return values.size() % 2 ? values[mid] : (values[mid - 1] + values[mid]) / 2.0;
}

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
