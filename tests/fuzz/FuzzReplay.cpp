// Fuzzes the replay reader (--replay FILE): any bytes are read as replay text.
// A replay that is accepted must write back to text that reads as the same
// run, or a recorded run would not play back as recorded.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "input/ReplayFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    pw::ReplayFile replay;
    if (!replay.parse(text)) {
        // A refusal names a line of the file (0 only for a file never read).
        std::size_t lines = 1;
        for (char c : text) lines += c == '\n' ? 1 : 0;
        if (replay.getError().empty() || replay.getErrorLine() < 1 ||
            static_cast<std::size_t>(replay.getErrorLine()) > lines || !replay.getEvents().empty()) {
            std::fprintf(stderr, "refusal without a line: %d '%s'\n", replay.getErrorLine(), replay.getError().c_str());
            std::abort();
        }
        return 0;
    }
    // "title" has no section: all three numbers are 0 then.
    int chapter = 0;
    int level = 0;
    int section = 0;
    const bool levelReads = replay.isFromTitle() || pw::ReplayFile::parseLevel(replay.getLevel(), chapter, level, section);
    if (!levelReads || chapter != replay.getChapter() || level != replay.getLevelNumber() ||
        section != replay.getSection()) {
        std::fprintf(stderr, "accepted level '%s' does not read back\n", replay.getLevel().c_str());
        std::abort();
    }
    pw::ReplayFile again;
    if (!again.parse(pw::ReplayFile::format(replay.getLevel(), replay.getEvents())) ||
        again.getEvents() != replay.getEvents() || again.getLevel() != replay.getLevel()) {
        std::fprintf(stderr, "a written replay does not read back: %s\n", again.getError().c_str());
        std::abort();
    }
    return 0;
}
