// How large a file of each kind may be before it is refused unread. Every file
// the game reads whole is small; one far larger is broken or hostile, and
// reading it would cost seconds, gigabytes or a minute of the GL compiler.
// Armatures have theirs in ArmatureFileReader. docs/file-limits.md lists every
// limit, with the game's own files.
#pragma once

#include <cstddef>

namespace pw {

struct ReadLimit {
    std::size_t bytes;
    const char* kind; // names the kind in the log line: "a map"
};

namespace readLimit {

inline constexpr std::size_t kMiB = std::size_t{1} << 20;

// Anything that names no kind of its own.
inline constexpr ReadLimit kAnyFile{64 * kMiB, "a file"};
inline constexpr ReadLimit kMap{16 * kMiB, "a map"};
inline constexpr ReadLimit kTileset{4 * kMiB, "a tileset"};
inline constexpr ReadLimit kObjectTemplate{1 * kMiB, "an object template"};
inline constexpr ReadLimit kPicture{32 * kMiB, "a picture"};
inline constexpr ReadLimit kShader{64 * 1024, "a shader"};
inline constexpr ReadLimit kPropertyList{8 * kMiB, "a property list"};
inline constexpr ReadLimit kLayout{8 * kMiB, "a layout"};
inline constexpr ReadLimit kControllerMappings{8 * kMiB, "a controller mapping list"};

} // namespace readLimit
} // namespace pw
