// The built game (or another program beside pw_bench) run as a child process,
// one at a time, as a player's machine runs it: its wall time, its own peak
// resident memory, and when it was spawned on the monotonic clock the child's
// own reports use, so that its moments can be told from the spawn.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "BenchSections.h"

namespace pw::bench {

struct ChildRun {
    bool ok = false; // started and exited with status 0
    double wallMs = 0.0;
    std::int64_t spawnNs = 0; // CLOCK_MONOTONIC just before the spawn
    double maxRssMb = 0.0; // runGameForMemory only
    double waitRssMb = 0.0; // the same run's wait4 ru_maxrss, kept to show how far off it is
};

// A fresh writable directory for the children.
struct DataDir : ScratchFolder {
    DataDir() : ScratchFolder("pw-bench") {}
};

// Runs `binary` with `args`, its output thrown away, and waits for it. The wall
// time runs from just before the spawn to the reaped exit.
ChildRun runGame(const std::string& binary, const std::vector<std::string>& args);

// Runs it as runGame does and reads its own peak resident memory as it exits.
// Not the wait4 figure: a child's ru_maxrss keeps the high-water mark of the
// address space it was forked from, so every child of this (large) process
// would report at least this process's size. Traced, the child stops on its way
// out with its memory still mapped, and /proc tells its peak.
ChildRun runGameForMemory(const std::string& binary, const std::vector<std::string>& args);

double median(std::vector<double> values);

} // namespace pw::bench
