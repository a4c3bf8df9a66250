/*
 * Runs a program to its end and measures it, in one of two ways. The timed run uses posix_spawn
 * and a plain wait, so nothing slows the child; the memory run forks and traces it, which costs
 * time at each stop, so it reports no wall time. Both block until the child is reaped, and an
 * early return leaves the result marked as not ok.
 */
#include "ChildProcess.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <ctime>
#include <fstream>

#include <fcntl.h>
#include <spawn.h>
#include <sys/ptrace.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace pw::bench {

namespace {

std::int64_t monotonicNs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    // Seconds are widened before the multiplication, so the product fits: 5 s and 20 ns give
    // 5000000020.
    return static_cast<std::int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec;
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
        // Skips the rest of the line, so that the next word read is a key again. Without a VmHWM
        // line the result is 0, which the memory run takes as a failure.
        status.ignore(4096, '\n');
    }
    return 0.0;
}

std::vector<std::string> commandLine(const std::string& binary, const std::vector<std::string>& args)
{
    std::vector<std::string> words{binary};
    words.insert(words.end(), args.begin(), args.end());
    return words;
}

// The pointers lead into the strings of `words`, which must outlive the result and stay unchanged;
// exec needs the closing null.
std::vector<char*> argvOf(std::vector<std::string>& words)
{
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    return argv;
}

} // namespace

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
    run.spawnNs = monotonicNs();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, binary.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return run;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return run;
    const auto end = std::chrono::steady_clock::now();
    // A child ended by a signal is not ok either, though its wall time is still filled in.
    run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    run.wallMs = std::chrono::duration<double, std::milli>(end - start).count();
    return run;
}

ChildRun runGameForMemory(const std::string& binary, const std::vector<std::string>& args)
{
    // Both lists are built before the fork, because the child may not allocate memory.
    std::vector<std::string> words = commandLine(binary, args);
    std::vector<char*> argv = argvOf(words);
    ChildRun run;
    run.spawnNs = monotonicNs();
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
    // Asks for a stop at exit, and has the kernel kill the child should this process die first.
    ptrace(PTRACE_SETOPTIONS, pid, nullptr, reinterpret_cast<void*>(PTRACE_O_TRACEEXIT | PTRACE_O_EXITKILL));
    int deliver = 0;
    rusage usage{};
    while (true) {
        ptrace(PTRACE_CONT, pid, nullptr, reinterpret_cast<void*>(static_cast<long>(deliver)));
        deliver = 0;
        if (wait4(pid, &status, 0, &usage) != pid) return run;
        if (WIFEXITED(status) || WIFSIGNALED(status)) break;
        if (!WIFSTOPPED(status)) continue;
        // An exit stop carries the event above the signal: 5 | (6 << 8) is 1541. Other SIGTRAP
        // stops come from tracing and are not passed on.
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
    // Sorted, {4, 1, 3, 2} has its middle at index 2 and gives (2 + 3) / 2 = 2.5; {5, 1, 9} gives
    // 5.
    return values.size() % 2 ? values[mid] : (values[mid - 1] + values[mid]) / 2.0;
}


} // namespace pw::bench
