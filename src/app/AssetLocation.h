// Where the game's assets are: beside the program's folder in a build tree
// (bin/../assets), where an install puts them relative to the program
// (bin/../share/palewayfare), or a folder fixed when the game was built. A
// folder counts only when it holds the catalogue, so that a stray or
// half-copied folder is not taken for the assets.
#pragma once

#include <string>
#include <vector>

namespace pw::app {

struct AssetSearch {
    std::string found;               // the first folder that holds the assets; empty when none
    std::vector<std::string> looked; // every folder tried, in order
};

// `programDir` is the folder the program is in; `installedFromBin` the
// install's asset folder relative to it; `configured` an absolute folder or "".
AssetSearch findDefaultAssets(const std::string& programDir, const std::string& installedFromBin,
                              const std::string& configured);

// Whether the folder holds the game's catalogue, data/data.json.
bool holdsGameAssets(const std::string& dir);

// One line for a game that found no assets anywhere: where it looked.
std::string describeMissingAssets(const AssetSearch& search, const std::vector<std::string>& givenDirs);

} // namespace pw::app
