// The largest map a level section may have. Loading is linear in cells and
// objects; these bounds keep a mistaken or hostile map to about a second and a
// few hundred megabytes. The map reader refuses a map beyond them and
// `pwlevel check` reports it (docs/file-limits.md).
#pragma once

#include <cstddef>
#include <string>

namespace pw {

class TMXMapInfo;

struct MapLimits {
    static constexpr int kMaxSide = 1024;         // tiles across or down
    static constexpr int kMaxCells = 256 * 256;   // tiles in all
    static constexpr std::size_t kMaxObjects = 10000; // objects over all object groups

    // "" for a map within the limits, else one line saying which it passes.
    static std::string describeExcess(const TMXMapInfo& map);
};

} // namespace pw
