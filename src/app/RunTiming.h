// When a run's frames reached the screen, for `--timing FILE`: the first frame,
// the first one with the title shown whole, and the CPU the process spent on
// the frames of a level being played (from its first frame after the opening
// fade to the end of the run), all from the process's own clocks; and the most
// draw calls a frame took, on the title and on any screen. Written as
// one line of JSON at exit.
#pragma once

#include <cstdint>
#include <string>

namespace pw {

class RunTiming {
public:
    // `launchNs`: the monotonic clock when the process began its main.
    RunTiming(std::string file, std::int64_t launchNs);

    // After every presented frame; waits for the frame to be drawn.
    void onFramePresented(std::uint64_t frame);
    // Writes the file (atomically); false when it could not be written.
    bool finish();

    static std::int64_t monotonicNs();
    static std::int64_t processCpuNs();

private:
    std::string _file;
    std::int64_t _launchNs = 0;
    std::int64_t _firstFrameNs = 0;
    std::int64_t _titleShownNs = 0;
    std::int64_t _playStartCpuNs = 0;
    std::int64_t _playStartNs = 0;
    std::uint64_t _playStartFrame = 0;
    std::uint64_t _lastFrame = 0;
    unsigned _maxDrawCalls = 0;
    unsigned _titleMaxDrawCalls = 0;
};

} // namespace pw
