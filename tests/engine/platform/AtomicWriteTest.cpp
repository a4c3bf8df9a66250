// A save interrupted half-way must leave the previous save whole: each failure
// path below keeps the old bytes and leaves no temporary file behind.
#include "engine/platform/AtomicWrite.h"

#include <sys/stat.h>
#include <unistd.h>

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

} // namespace
} // namespace pw
