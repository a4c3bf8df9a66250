// Stamping a replay: its "maps" line rewritten with the fingerprint of its
// section's maps as they are now, without playing it. For a map edit that
// keeps the recorded solution working (the golden test still checks that it
// does); a replay recorded on other maps is still refused until stamped.
#pragma once

#include <string>
#include <vector>

namespace pw::level {

struct StampResult {
    bool ok = false;
    bool written = false; // false when the line already held the fingerprint
    std::string message;  // one line naming the file
};

class ReplayStamp {
public:
    // The maps are looked up through the file search paths, as the game
    // looks them up (the caller sets them). A replay from the title names no
    // section and is left alone; one without a maps line gets one after its
    // level line. Every other byte of the file stays.
    static StampResult stamp(const std::string& replayPath);
};

} // namespace pw::level
