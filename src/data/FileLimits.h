// How large each of the game's own files may be before it is refused unread
// (the engine's kinds are in engine/platform/ReadLimit.h). The real files are
// a few kilobytes; docs/file-limits.md lists every limit.
#pragma once

#include "engine/platform/ReadLimit.h"

namespace pw::readLimit {

inline constexpr ReadLimit kUserFile{1 * kMiB, "the user file"};
inline constexpr ReadLimit kLevelSave{16 * kMiB, "a level save"};
inline constexpr ReadLimit kCatalogue{8 * kMiB, "the catalogue"};
inline constexpr ReadLimit kStringTable{1 * kMiB, "a string table"};
inline constexpr ReadLimit kReplay{16 * kMiB, "a replay"};
inline constexpr ReadLimit kInputBindings{64 * 1024, "input.json"};
inline constexpr ReadLimit kSettings{64 * 1024, "a settings file"};

} // namespace pw::readLimit
