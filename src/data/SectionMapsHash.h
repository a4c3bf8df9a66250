// A fingerprint of a section's two maps, so that a recorded replay can tell
// when the maps it was played on have been edited since: CRC-32 of the black
// map's bytes followed by the white map's, as eight lowercase hex digits.
#pragma once

#include <string>

namespace pw {

// Empty when either map cannot be read.
std::string computeSectionMapsHash(int chapter, int level, int section);

} // namespace pw
