// Replacing a file so that a crash or a full disk never leaves half of it: the
// bytes go to a temporary file beside the target, are synced, and only then
// renamed over it. Saves and settings are written this way.
#pragma once

#include <cstddef>
#include <string>

namespace pw {

// True when the whole content is in place. On any failure the old file (if
// there was one) is untouched, no temporary file is left, and one line is
// logged. Safe from any thread; writers to the same path race only on which
// content wins, never on a torn file.
//
// Only a regular file is replaced: a symlink is followed and the file it ends
// at is replaced in that file's directory (the link stays a link); a FIFO, a
// device or a socket is written to directly, and so is a descriptor named by
// /dev/stdout, /dev/stderr, /dev/fd/N or /proc/self/fd/N. A directory fails.
//
// The temporary is "<target>.tmp-<pid>-<random>-<n>", created exclusively (a
// name that is taken is passed over) and locked while it is written.
//
// Once the rename is done the new content is visible; a failing sync of the
// directory after that still reports false, since the content may not survive
// a power loss.
bool writeFileAtomically(const std::string& path, const void* data, std::size_t size);

// Removes the temporaries in `directory` (not below it) that no running writer
// holds: what a save killed before its rename left behind. Logs each one and
// returns how many went. The game calls it on its data directory at start.
std::size_t removeStaleTemporaries(const std::string& directory);

// A fault to inject for tests of the failure paths: the write stops where named
// and then cleans up as a real failure would.
enum class AtomicWriteFault {
    None,
    AfterPartialWrite, // half the bytes are in the temporary file
    BeforeRename,      // everything written and synced, the rename not done
};
void setAtomicWriteFaultForTesting(AtomicWriteFault fault);

} // namespace pw
