/*
 * Builds a short list of candidate folders, keeps the first that holds the catalogue and remembers
 * the ones it tried, so that a failed search can be told to the player in one line.
 */
#include "app/AssetLocation.h"

#include <filesystem>
#include <system_error>

namespace pw::app {

bool holdsGameAssets(const std::string& dir)
{
    std::error_code ec;
    return !dir.empty() && std::filesystem::is_regular_file(std::filesystem::path(dir) / "data" / "data.json", ec);
}

AssetSearch findDefaultAssets(const std::string& programDir, const std::string& installedFromBin,
                              const std::string& configured)
{
    namespace fs = std::filesystem;
    AssetSearch search;
    // The program folder must come without a trailing slash: the parent of build/bin is build, but
    // the parent of build/bin/ is build/bin.
    std::vector<fs::path> candidates{fs::path(programDir).parent_path() / "assets"};
    if (!installedFromBin.empty()) candidates.push_back(fs::path(programDir) / installedFromBin);
    if (!configured.empty()) candidates.push_back(configured);
    for (const fs::path& candidate : candidates) {
        const std::string dir = candidate.lexically_normal().string();
        search.looked.push_back(dir);
        // The loop goes on after a hit, so that looked still lists the later candidates while
        // found keeps the earliest.
        if (search.found.empty() && holdsGameAssets(dir)) search.found = dir;
    }
    return search;
}

std::string describeMissingAssets(const AssetSearch& search, const std::vector<std::string>& givenDirs)
{
    std::string line = "the game's assets (data/data.json and the rest) are not in ";
    std::vector<std::string> all = givenDirs;
    all.insert(all.end(), search.looked.begin(), search.looked.end());
    for (std::size_t i = 0; i < all.size(); ++i) {
        if (i > 0) line += i + 1 == all.size() ? " or " : ", ";
        line += all[i];
    }
    return line + "; build the game (its assets go to build/assets), install it, or name them with --assets DIR";
}

} // namespace pw::app
