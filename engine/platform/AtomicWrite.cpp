#include "engine/platform/AtomicWrite.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <random>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/base/Log.h"

namespace pw {
namespace {

std::atomic<AtomicWriteFault> g_fault{AtomicWriteFault::None};
std::atomic<unsigned long> g_tempCounter{0};

// Tries of a fresh temporary name before a save gives up.
constexpr int kTemporaryNameTries = 64;
// Symlinks followed before a path is taken for a loop.
constexpr int kMaxSymlinkHops = 40;
constexpr const char* kTemporaryMark = ".tmp-";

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

// Process ids repeat (in a container the game is always pid 1), so a name of
// an earlier run's temporary may come round again: a random part per process
// keeps this run's names apart from every file a killed run left.
const std::string& processNonce()
{
    static const std::string nonce = [] {
        std::random_device device;
        char text[9];
        std::snprintf(text, sizeof text, "%08x", static_cast<unsigned>(device()));
        return std::string(text);
    }();
    return nonce;
}

std::string nextTemporaryName(const std::string& path)
{
    return path + kTemporaryMark + std::to_string(::getpid()) + "-" + processNonce() + "-" +
           std::to_string(++g_tempCounter);
}

// /dev/stdout, /dev/stderr, /dev/fd/N and /proc/self/fd/N name a descriptor
// this process has open: written to as it is, so that a shell's redirection
// (appending or not, to a file, a pipe or a terminal) gets what it asked for.
int descriptorNamedBy(const std::string& path)
{
    if (path == "/dev/stdout") return STDOUT_FILENO;
    if (path == "/dev/stderr") return STDERR_FILENO;
    for (const char* prefix : {"/dev/fd/", "/proc/self/fd/"}) {
        const std::size_t length = std::strlen(prefix);
        if (path.compare(0, length, prefix) != 0 || path.size() == length || path.size() > length + 9) continue;
        int fd = 0;
        for (std::size_t i = length; i < path.size(); ++i) {
            if (path[i] < '0' || path[i] > '9') return -1;
            fd = fd * 10 + (path[i] - '0');
        }
        return fd;
    }
    return -1;
}

// The file a chain of symlinks ends at (the path itself when it is none); a
// dangling chain ends at the name the last link gives. False for a loop.
bool followSymlinks(const std::string& path, std::string& target, int& error)
{
    target = path;
    for (int hop = 0; hop <= kMaxSymlinkHops; ++hop) {
        struct stat info {};
        if (::lstat(target.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return true;
        std::string link(static_cast<std::size_t>(info.st_size > 0 ? info.st_size : 255) + 1, '\0');
        const ssize_t n = ::readlink(target.c_str(), link.data(), link.size());
        if (n < 0 || static_cast<std::size_t>(n) >= link.size()) {
            error = n < 0 ? errno : ENAMETOOLONG;
            return false;
        }
        link.resize(static_cast<std::size_t>(n));
        target = link.front() == '/' ? link : directoryOf(target) + "/" + link;
    }
    error = ELOOP;
    return false;
}

bool writeToDescriptor(const std::string& path, int fd, const void* data, std::size_t size)
{
    if (!writeAll(fd, static_cast<const unsigned char*>(data), size)) return fail(path, "write", errno);
    return true;
}

// A FIFO, a device or a socket gets the bytes as they are: there is nothing to
// replace atomically, and replacing would take its place from its readers.
bool writeInPlace(const std::string& path, const std::string& target, const void* data, std::size_t size)
{
    int fd = -1;
    do {
        fd = ::open(target.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) return fail(path, "open", errno);
    const bool written = writeToDescriptor(path, fd, data, size);
    ::close(fd);
    return written;
}

bool replaceRegularFile(const std::string& path, const void* data, std::size_t size)
{
    const AtomicWriteFault fault = g_fault.load();

    std::string tempPath;
    int fd = -1;
    for (int attempt = 0; attempt < kTemporaryNameTries && fd < 0; ++attempt) {
        tempPath = nextTemporaryName(path);
        fd = ::open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd < 0 && errno != EEXIST && errno != EINTR) break;
    }
    if (fd < 0) return fail(path, "create temporary file", errno);
    // Held while the temporary is written: removeStaleTemporaries leaves alone
    // what a running writer holds, whatever its pid says.
    ::flock(fd, LOCK_EX | LOCK_NB);

    // Keep the permissions of the file being replaced.
    struct stat old {};
    if (::stat(path.c_str(), &old) == 0) ::fchmod(fd, old.st_mode & 07777);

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

// "<name>.tmp-<digits>-..." as nextTemporaryName makes them (and as older
// builds made them, without the random part).
bool isTemporaryName(const std::string& name)
{
    const std::size_t mark = name.rfind(kTemporaryMark);
    if (mark == std::string::npos || mark == 0) return false;
    std::size_t i = mark + std::strlen(kTemporaryMark);
    const std::size_t digits = i;
    while (i < name.size() && name[i] >= '0' && name[i] <= '9') ++i;
    return i > digits && i + 1 < name.size() && name[i] == '-';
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

    const int descriptor = descriptorNamedBy(path);
    if (descriptor >= 0) {
        if (::fcntl(descriptor, F_GETFD) < 0) return fail(path, "write", EBADF);
        return writeToDescriptor(path, descriptor, data, size);
    }
    std::string target;
    int error = 0;
    if (!followSymlinks(path, target, error)) return fail(path, "follow symlink", error);
    struct stat info {};
    if (::stat(target.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) {
        if (S_ISDIR(info.st_mode)) return fail(path, "open", EISDIR);
        return writeInPlace(path, target, data, size);
    }
    return replaceRegularFile(target, data, size);
}

std::size_t removeStaleTemporaries(const std::string& directory)
{
    DIR* dir = ::opendir(directory.empty() ? "." : directory.c_str());
    if (!dir) return 0;
    const std::string prefix = directory.empty() || directory.back() == '/' ? directory : directory + "/";
    std::size_t removed = 0;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (!isTemporaryName(name)) continue;
        const std::string path = prefix + name;
        const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) continue;
        struct stat info {};
        // A lock taken at once means no running writer holds the file: it was
        // left by a save that was killed or lost its power, and never renamed,
        // so the file it was meant to replace is still whole.
        const bool stale = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0;
        if (stale && ::unlink(path.c_str()) == 0) {
            ++removed;
            logWarning("removed '" + path + "', left by a save that never finished (the file it was for is whole)");
        }
        ::close(fd);
    }
    ::closedir(dir);
    return removed;
}

} // namespace pw
