// The sections a folder of assets holds: every "map/C_L_S_black.tmx" whose
// white twin is beside it, in play order. Tools and benchmarks walk the shipped
// levels with it; the game itself asks for one section at a time.
#pragma once

#include <string>
#include <vector>

namespace pw {

struct SectionNumber {
    int chapter = 0;
    int level = 0;
    int section = 0;
};

// Sorted by chapter, level and section, each once; empty when the folder has
// no map/ or cannot be read.
std::vector<SectionNumber> findSectionsWithBothMaps(const std::string& root);

} // namespace pw
