/*
 * Writes a file by filling a uniquely named temporary beside it, syncing that, renaming it over
 * the target and syncing the directory. The order matters: the rename may come only after the data
 * is synced, or a power loss could leave the new name on missing bytes. The small helpers retry
 * interrupted calls and leave the cause in errno, which writeFileAtomically passes to fail() for
 * the single log line.
 */
#include "engine/platform/AtomicWrite.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/base/Log.h"

namespace pw {
namespace {

std::atomic<AtomicWriteFault> g_fault{AtomicWriteFault::None};
std::atomic<unsigned long> g_tempCounter{0};

bool fail(const std::string& path, const char* stage, int error)
{
    logWarning("cannot write '" + path + "': " + stage + ": " + std::strerror(error));
    return false;
}

bool writeAll(int fd, const unsigned char* bytes, std::size_t size)
{
    // write may take fewer bytes than asked: of 10000, a first call that takes 4096 leaves 5904
    // for the next round.
    while (size > 0) {
        ssize_t n = ::write(fd, bytes, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (n == 0) {
            // A zero count sets no errno, so one is set here for the caller's log line.
            errno = EIO;
            return false;
        }
        bytes += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

bool syncDescriptor(int fd)
{
    while (::fsync(fd) != 0) {
        if (errno != EINTR) return false;
    }
    return true;
}

std::string directoryOf(const std::string& path)
{
    // "saves/a.dat" gives "saves", "/a.dat" gives "/" and "a.dat" gives ".".
    auto slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

// Some file systems cannot sync a directory and say so; that is no failure.
bool syncDirectory(const std::string& dir, int& error)
{
    int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        error = errno;
        return false;
    }
    bool ok = syncDescriptor(fd) || errno == EINVAL || errno == ENOTSUP;
    // Kept before close, which may change errno.
    error = errno;
    ::close(fd);
    return ok;
}

} // namespace

void setAtomicWriteFaultForTesting(AtomicWriteFault fault)
{
    g_fault = fault;
}

bool writeFileAtomically(const std::string& path, const void* data, std::size_t size)
{
    if (path.empty()) return fail(path, "open", ENOENT);
    if (size > 0 && !data) return fail(path, "write", EINVAL);
    const AtomicWriteFault fault = g_fault.load();

    // The process id and the counter keep writers from sharing a temporary file; O_EXCL fails
    // rather than reuse a leftover one.
    std::string tempPath = path + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(++g_tempCounter);
    int fd = ::open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) return fail(path, "create temporary file", errno);

    // Keep the permissions of the file being replaced.
    struct stat old {};
    if (::stat(path.c_str(), &old) == 0) ::fchmod(fd, old.st_mode & 07777);

    // error arrives by value, so close and unlink cannot overwrite the errno being reported.
    auto abandon = [&](const char* stage, int error, bool closeFirst) {
        if (closeFirst) ::close(fd);
        ::unlink(tempPath.c_str());
        return fail(path, stage, error);
    };

    const auto* bytes = static_cast<const unsigned char*>(data);
    if (fault == AtomicWriteFault::AfterPartialWrite) {
        writeAll(fd, bytes, size / 2);
        return abandon("write (injected fault)", EIO, true);
    }
    if (!writeAll(fd, bytes, size)) return abandon("write", errno, true);
    if (!syncDescriptor(fd)) return abandon("sync", errno, true);
    // After close fails the descriptor is gone either way; never close twice.
    if (::close(fd) != 0) return abandon("close", errno, false);

    if (fault == AtomicWriteFault::BeforeRename) return abandon("rename (injected fault)", EIO, false);
    if (::rename(tempPath.c_str(), path.c_str()) != 0) return abandon("rename", errno, false);

    int dirError = 0;
    if (!syncDirectory(directoryOf(path), dirError)) return fail(path, "sync directory", dirError);
    return true;
}

} // namespace pw
