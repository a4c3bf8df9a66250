// A save interrupted half-way must leave the previous save whole: each failure
// path below keeps the old bytes and leaves no temporary file behind.
#include "engine/platform/AtomicWrite.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

#include <gtest/gtest.h>

#include "engine/platform/ScratchDir.h"

namespace pw {
namespace {

using test::ScratchDir;

// The fault is set through a free function, not on an object, so it would outlast a test that
// stops half-way; TearDown switches it off for the next one.
class AtomicWriteTest : public ::testing::Test {
protected:
    // A failed assertion here skips the test body. With an invalid scratch directory path() is
    // empty, and the tests would write relative to the working directory.
    void SetUp() override { ASSERT_TRUE(scratch.isValid()); }
    void TearDown() override { setAtomicWriteFaultForTesting(AtomicWriteFault::None); }

    bool write(const std::string& path, const std::string& content)
    {
        return writeFileAtomically(path, content.data(), content.size());
    }

    ScratchDir scratch;
};

TEST_F(AtomicWriteTest, ReplacesTheWholeFileAndLeavesNothingElse)
{
    const std::string path = scratch.write("save.json", "old save");
    ASSERT_TRUE(write(path, "the new save, longer than before"));
    EXPECT_EQ(ScratchDir::read(path), "the new save, longer than before");
    // Shorter than what it replaces, so writing in place without cutting the file would leave the
    // tail of the longer text.
    ASSERT_TRUE(write(path, "short"));
    EXPECT_EQ(ScratchDir::read(path), "short");
    // A null pointer is allowed when the size is 0, and the result is an empty file.
    ASSERT_TRUE(writeFileAtomically(path, nullptr, 0));
    EXPECT_EQ(ScratchDir::read(path), "");
    EXPECT_EQ(scratch.list(), (std::vector<std::string>{"save.json"}));
}

TEST_F(AtomicWriteTest, KeepsThePermissionsOfTheReplacedFile)
{
    const std::string path = scratch.write("settings.json", "{}");
    ASSERT_EQ(::chmod(path.c_str(), 0600), 0);
    ASSERT_TRUE(write(path, "{\"music\":0}"));
    struct stat info {};
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST_F(AtomicWriteTest, InterruptedWritesKeepTheOldFileWhole)
{
    // The two saves differ in both length and letter, so a cut-off, mixed or replaced file cannot
    // compare equal to the old one.
    const std::string oldSave(10000, 'o');
    const std::string newSave(20000, 'n');
    for (AtomicWriteFault fault : {AtomicWriteFault::AfterPartialWrite, AtomicWriteFault::BeforeRename}) {
        SCOPED_TRACE(static_cast<int>(fault));
        // Puts the old bytes back for the second round, since the first one ends with newSave in
        // place.
        const std::string path = scratch.write("save.json", oldSave);
        // The fault stays set until it is changed, so it also strikes the write to fresh.json
        // further down.
        setAtomicWriteFaultForTesting(fault);
        EXPECT_FALSE(write(path, newSave));
        EXPECT_EQ(ScratchDir::read(path), oldSave);
        EXPECT_EQ(scratch.list(), (std::vector<std::string>{"save.json"}));

        // A first save that fails leaves no file at all rather than a partial one.
        const std::string fresh = scratch.path() + "fresh.json";
        EXPECT_FALSE(write(fresh, newSave));
        EXPECT_FALSE(std::filesystem::exists(fresh));
        EXPECT_EQ(scratch.list(), (std::vector<std::string>{"save.json"}));

        setAtomicWriteFaultForTesting(AtomicWriteFault::None);
        EXPECT_TRUE(write(path, newSave));
        EXPECT_EQ(ScratchDir::read(path), newSave);
    }
}

TEST_F(AtomicWriteTest, FailsIntoAMissingDirectory)
{
    EXPECT_FALSE(write(scratch.path() + "no/such/dir/save.json", "x"));
    EXPECT_FALSE(write("", "x"));
    EXPECT_TRUE(scratch.list().empty());
}

TEST_F(AtomicWriteTest, FailsIntoAReadOnlyDirectoryAndKeepsTheOldFile)
{
    if (::geteuid() == 0) GTEST_SKIP() << "root ignores directory permissions";
    const std::string path = scratch.write("locked/save.json", "old");
    const std::string dir = scratch.path() + "locked";
    // Without write permission on the directory no temporary file can be made or renamed there,
    // although save.json itself stays writable: overwriting it in place would succeed and fail
    // this test. The mode is put back afterwards so that the scratch directory can be removed.
    ASSERT_EQ(::chmod(dir.c_str(), 0555), 0);
    EXPECT_FALSE(write(path, "new"));
    ::chmod(dir.c_str(), 0755);
    EXPECT_EQ(ScratchDir::read(path), "old");
    EXPECT_EQ(scratch.list("locked"), (std::vector<std::string>{"save.json"}));
}

// A kill during a save leaves its temporary file behind. In a pid namespace the
// next run has the same pid, and with it the same first temporary names.
TEST_F(AtomicWriteTest, LeftoverTemporariesOfTheSamePidNeverBlockASave)
{
    const std::string path = scratch.write("palewayfare.data", "old");
    const std::string pid = std::to_string(::getpid());
    for (int n = 0; n <= 2000; ++n) scratch.write("palewayfare.data.tmp-" + pid + "-" + std::to_string(n), "half");
    ASSERT_TRUE(write(path, "new"));
    EXPECT_EQ(ScratchDir::read(path), "new");
}

TEST_F(AtomicWriteTest, StaleTemporariesAreRemovedAndOnesInUseKept)
{
    const std::string save = scratch.write("1_1_1.sav", "whole save");
    scratch.write("1_1_1.sav.tmp-1-3", "half of a save killed mid-write");
    scratch.write("palewayfare.data.tmp-4242-17-9f3a", "another");
    scratch.write("notes.tmp", "not ours");
    scratch.write("screenshots/shot.png.tmp-1-1", "in a folder below: left alone");
    // A writer that is still running holds a lock on its temporary.
    const std::string busy = scratch.write("palewayfare.data.tmp-77-1", "being written");
    const int held = ::open(busy.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX | LOCK_NB), 0);

    EXPECT_EQ(removeStaleTemporaries(scratch.path()), 2u);
    ::close(held);
    std::vector<std::string> names = scratch.list();
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"1_1_1.sav", "notes.tmp", "palewayfare.data.tmp-77-1", "screenshots"}));
    EXPECT_EQ(ScratchDir::read(save), "whole save");
    EXPECT_EQ(scratch.list("screenshots").size(), 1u);
    EXPECT_EQ(removeStaleTemporaries(scratch.path() + "missing/"), 0u);
}

// Only a regular file is replaced; anything else at the path is written to.
TEST_F(AtomicWriteTest, WritesThroughSymlinksToTheirTarget)
{
    const std::string target = scratch.write("real/palewayfare.data", "old");
    const std::string link = scratch.path() + "palewayfare.data";
    ASSERT_EQ(::symlink("real/palewayfare.data", link.c_str()), 0);
    const std::string chained = scratch.path() + "chained.json";
    ASSERT_EQ(::symlink(link.c_str(), chained.c_str()), 0);
    // A link to a file not made yet makes it where the link points.
    const std::string dangling = scratch.path() + "result.json";
    ASSERT_EQ(::symlink("real/result.json", dangling.c_str()), 0);

    ASSERT_TRUE(write(link, "saved through the link"));
    ASSERT_TRUE(write(chained, "and through two"));
    ASSERT_TRUE(write(dangling, "{}"));
    struct stat info {};
    for (const std::string& path : {link, chained, dangling}) {
        ASSERT_EQ(::lstat(path.c_str(), &info), 0);
        EXPECT_TRUE(S_ISLNK(info.st_mode)) << path;
    }
    EXPECT_EQ(ScratchDir::read(target), "and through two");
    EXPECT_EQ(ScratchDir::read(scratch.path() + "real/result.json"), "{}");
    EXPECT_EQ(scratch.list("real").size(), 2u);

    const std::string loop = scratch.path() + "loop";
    ASSERT_EQ(::symlink("loop", loop.c_str()), 0);
    EXPECT_FALSE(write(loop, "x"));
}

TEST_F(AtomicWriteTest, WritesFifosAndOpenDescriptorsDirectly)
{
    const std::string fifo = scratch.path() + "result.fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // The reader is there first, as a program reading the FIFO would be; read
    // after the write, it comes to the end even if the FIFO were replaced.
    const int readEnd = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(readEnd, 0);
    const bool written = write(fifo, "{\"outcome\":\"complete\"}\n");
    std::string received;
    char chunk[256];
    for (ssize_t n; (n = ::read(readEnd, chunk, sizeof chunk)) > 0;) received.append(chunk, static_cast<std::size_t>(n));
    ::close(readEnd);
    EXPECT_TRUE(written);
    EXPECT_EQ(received, "{\"outcome\":\"complete\"}\n");
    struct stat info {};
    ASSERT_EQ(::lstat(fifo.c_str(), &info), 0);
    EXPECT_TRUE(S_ISFIFO(info.st_mode));

    // Standard output is named /dev/stdout or /dev/fd/1; a pipe stands in for it.
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    ASSERT_TRUE(write("/dev/fd/" + std::to_string(ends[1]), "to the pipe"));
    ::close(ends[1]);
    char buffer[64] = {};
    EXPECT_EQ(::read(ends[0], buffer, sizeof buffer), 11);
    EXPECT_EQ(std::string(buffer), "to the pipe");
    ::close(ends[0]);
    EXPECT_TRUE(scratch.list().size() == 1u);

    EXPECT_FALSE(write(scratch.path(), "a directory is not written"));
}

} // namespace
} // namespace pw
