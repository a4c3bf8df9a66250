// Tile ids as a tile map stores them: the low 29 bits name the tile (0 is an
// empty cell), the top three bits say how the editor flipped it. Layers and
// tile objects keep the raw value; these helpers split it.
#pragma once

#include <cstdint>

namespace pw {

inline constexpr std::uint32_t kTMXFlipHorizontal = 0x80000000u;
inline constexpr std::uint32_t kTMXFlipVertical = 0x40000000u;
inline constexpr std::uint32_t kTMXFlipDiagonal = 0x20000000u;
inline constexpr std::uint32_t kTMXFlipFlags = kTMXFlipHorizontal | kTMXFlipVertical | kTMXFlipDiagonal;
// Bit 28 (the editor's hexagonal turn) stays inside the gid: orthogonal maps
// never set it, and the game reads the low 29 bits as the gid.
inline constexpr std::uint32_t kTMXGidMask = ~kTMXFlipFlags;

constexpr std::uint32_t tmxGidOf(std::uint32_t raw) { return raw & kTMXGidMask; }
constexpr std::uint32_t tmxFlagsOf(std::uint32_t raw) { return raw & kTMXFlipFlags; }

} // namespace pw
