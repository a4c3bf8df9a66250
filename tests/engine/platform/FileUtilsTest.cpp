// The file layer as the game meets it at launch: resource roots searched in
// order, the writable directory chosen from the environment, directories made
// and cleared, and property lists read (or refused) whole.
#include "engine/platform/FileUtils.h"

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "engine/platform/ScratchDir.h"

namespace pw {
namespace {

using test::ScopedEnv;
using test::ScratchDir;

// FileUtils is one shared instance, so whatever a test sets on it would reach the tests that
// follow. The search paths are saved before each test and put back after it, and the writable path
// is reset.
class FileUtilsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(scratch.isValid());
        savedSearchPaths = files.getSearchPaths();
    }
    void TearDown() override
    {
        files.setSearchPaths(savedSearchPaths);
        files.setWritablePath("");
    }

    FileUtils& files = FileUtils::getInstance();
    ScratchDir scratch;
    std::vector<std::string> savedSearchPaths;
};

TEST_F(FileUtilsTest, FirstSearchPathHoldingTheFileWins)
{
    // Only "shared.txt" is in both roots, with different contents, so the text read back tells
    // which root answered. The other files are below "res" alone and are found only if the search
    // goes on past the first root.
    const std::string root = scratch.path() + "root";
    const std::string res = scratch.path() + "res";
    scratch.write("root/shared.txt", "root");
    scratch.write("res/shared.txt", "res");
    scratch.write("res/only.txt", "only");
    scratch.write("res/sub/deep.txt", "deep");
    // A directory of the same name earlier in the list is not a file.
    std::filesystem::create_directories(root + "/dir.txt");
    scratch.write("res/dir.txt", "file");

    // The roots go in without a closing slash and come back with one, so a file name can be
    // appended to them directly.
    files.setSearchPaths({root, res});
    EXPECT_EQ(files.getSearchPaths(), (std::vector<std::string>{root + "/", res + "/"}));
    EXPECT_EQ(files.fullPathForFilename("shared.txt"), root + "/shared.txt");
    EXPECT_EQ(files.fullPathForFilename("only.txt"), res + "/only.txt");
    EXPECT_EQ(files.fullPathForFilename("sub/deep.txt"), res + "/sub/deep.txt");
    // "root/dir.txt" exists but is a directory, so the search must pass over it and take the file
    // in "res".
    EXPECT_EQ(files.fullPathForFilename("dir.txt"), res + "/dir.txt");
    EXPECT_EQ(files.fullPathForFilename("missing.txt"), "");
    EXPECT_EQ(files.fullPathForFilename(""), "");
    EXPECT_TRUE(files.isFileExist("only.txt"));
    EXPECT_FALSE(files.isFileExist("missing.txt"));
    // Directories are looked up through the search paths as well: "sub" exists only below "res".
    EXPECT_TRUE(files.isDirectoryExist("sub"));
    EXPECT_FALSE(files.isDirectoryExist("only.txt"));
    EXPECT_EQ(files.getStringFromFile("shared.txt"), "root");

    // The flag puts the path at the front, even though "res" is already in the list. "shared.txt"
    // was resolved to "root" a moment ago and must now come from "res", so an earlier lookup may
    // not outlive a change of the paths.
    files.addSearchPath(res, true);
    EXPECT_EQ(files.getStringFromFile("shared.txt"), "res");
    // Without the flag the path goes to the end, and a slash already there is not doubled.
    files.addSearchPath(scratch.path() + "later/");
    EXPECT_EQ(files.getSearchPaths().back(), scratch.path() + "later/");
}

TEST_F(FileUtilsTest, AbsolutePathsPassUnchanged)
{
    // This search path is never created, so a file found below can only come from its own absolute
    // path.
    files.setSearchPaths({scratch.path() + "elsewhere"});
    const std::string full = scratch.write("a.txt", "abc");
    EXPECT_EQ(files.fullPathForFilename(full), full);
    // An absolute path is returned without a check that it exists, while a relative name that is
    // not found gives an empty string. A non-empty result is therefore no proof of a file;
    // isFileExist is.
    EXPECT_EQ(files.fullPathForFilename("/no/such/file.png"), "/no/such/file.png");
    EXPECT_TRUE(files.isFileExist(full));
    EXPECT_FALSE(files.isFileExist("/no/such/file.png"));
    EXPECT_EQ(files.getStringFromFile(full), "abc");
}

TEST_F(FileUtilsTest, ReadsBytesExactlyAndMissingFilesAsEmpty)
{
    // The length must be given because the text starts with a zero byte; built from the pointer
    // alone, the string would be empty. The zero bytes, the 0xff and the line ends must all come
    // back unchanged.
    const std::string bytes("\x00\x01\xff\n\r\x00z", 7);
    files.setSearchPaths({scratch.path()});
    scratch.write("blob.bin", bytes);
    std::vector<unsigned char> data = files.getDataFromFile("blob.bin");
    EXPECT_EQ(std::string(data.begin(), data.end()), bytes);
    EXPECT_EQ(files.getStringFromFile("blob.bin"), bytes);
    EXPECT_TRUE(files.getDataFromFile("missing.bin").empty());
    EXPECT_TRUE(files.getStringFromFile(scratch.path() + "missing.bin").empty());
    scratch.write("empty.txt", "");
    // An empty file and a missing one read the same, so a caller who must tell them apart has to
    // ask isFileExist.
    EXPECT_TRUE(files.isFileExist("empty.txt"));
    EXPECT_TRUE(files.getStringFromFile("empty.txt").empty());
}

// A huge file costs nothing to refuse: it is never read, whatever it holds.
TEST_F(FileUtilsTest, FilesBeyondTheirKindsLimitAreRefusedUnread)
{
    // The limit is inclusive: 1000 bytes are read and 1001 are refused.
    constexpr ReadLimit kSmall{1000, "a small file"};
    const std::string exact = scratch.write("exact.txt", std::string(1000, 'e'));
    const std::string over = scratch.write("over.txt", std::string(1001, 'o'));
    const std::string sparse = scratch.write("sparse.data", "");
    // Extending the file to 8 GiB writes no data. The LL matters, since 8 << 30 does not fit a
    // 32-bit int.
    ASSERT_EQ(::truncate(sparse.c_str(), 8LL << 30), 0);

    std::vector<unsigned char> data;
    EXPECT_EQ(files.readFile(exact, data, kSmall), FileReadResult::Read);
    EXPECT_EQ(data.size(), 1000u);
    EXPECT_EQ(files.readFile(over, data, kSmall), FileReadResult::TooLarge);
    // The vector still held the 1000 bytes of the read before. A refusal must empty it, or a
    // caller who overlooks the result would go on with another file's contents.
    EXPECT_TRUE(data.empty());
    // Without a limit argument a default one applies, and 8 GiB is beyond it. getDataFromFile has
    // no result code, so there a refusal looks just like a missing file.
    EXPECT_EQ(files.readFile(sparse, data), FileReadResult::TooLarge);
    EXPECT_TRUE(files.getDataFromFile(sparse).empty());
    // A device has no size: reading stops one byte past the limit.
    EXPECT_EQ(files.readFile("/dev/zero", data, kSmall), FileReadResult::TooLarge);
    EXPECT_EQ(files.readFile(scratch.path() + "missing.txt", data, kSmall), FileReadResult::Missing);
    EXPECT_EQ(files.readFile(exact, data, readLimit::kShader), FileReadResult::Read);
}

TEST_F(FileUtilsTest, WritablePathFollowsXdgThenHomeAndIsCreated)
{
    // Neither directory exists yet. Asking for the writable path has to make the whole chain, down
    // to ".local/share/palewayfare" in the case of HOME.
    const std::string xdg = scratch.path() + "xdg";
    const std::string home = scratch.path() + "home";
    {
        ScopedEnv xdgEnv("XDG_DATA_HOME", xdg.c_str());
        ScopedEnv homeEnv("HOME", home.c_str());
        // The reset makes the getter work the path out again from the variables set just above.
        // Each block needs its own, or the path from the block before could still be in use.
        files.setWritablePath("");
        EXPECT_EQ(files.getWritablePath(), xdg + "/palewayfare/");
        EXPECT_TRUE(std::filesystem::is_directory(xdg + "/palewayfare"));
    }
    {
        // A relative XDG value is ignored.
        ScopedEnv xdgEnv("XDG_DATA_HOME", "relative/dir");
        ScopedEnv homeEnv("HOME", home.c_str());
        files.setWritablePath("");
        EXPECT_EQ(files.getWritablePath(), home + "/.local/share/palewayfare/");
        EXPECT_TRUE(std::filesystem::is_directory(home + "/.local/share/palewayfare"));
    }
    {
        ScopedEnv xdgEnv("XDG_DATA_HOME", nullptr);
        // HOME ends in a slash here, and the result must not contain two in a row.
        ScopedEnv homeEnv("HOME", (home + "/").c_str());
        files.setWritablePath("");
        EXPECT_EQ(files.getWritablePath(), home + "/.local/share/palewayfare/");
    }
    // The --data-dir override wins over the environment.
    ScopedEnv xdgEnv("XDG_DATA_HOME", xdg.c_str());
    // XDG_DATA_HOME is set and would otherwise decide. The override is taken as given, with no
    // "palewayfare" added below it, but it still gets its closing slash and is created.
    files.setWritablePath(scratch.path() + "data-dir");
    EXPECT_EQ(files.getWritablePath(), scratch.path() + "data-dir/");
    EXPECT_TRUE(std::filesystem::is_directory(scratch.path() + "data-dir"));
}

TEST_F(FileUtilsTest, CreatesAndRemovesDirectoryTrees)
{
    // Three levels are missing here, and one call makes them all.
    const std::string shots = scratch.path() + "data/screenshots/2024/";
    EXPECT_TRUE(files.createDirectory(shots));
    EXPECT_TRUE(std::filesystem::is_directory(shots));
    EXPECT_TRUE(files.createDirectory(shots)); // already there is fine
    scratch.write("data/screenshots/2024/a.jpg", "x");
    scratch.write("data/save.json", "{}");

    const std::string file = scratch.path() + "data/save.json";
    // A regular file stands where a parent directory would have to be, so creation fails.
    // removeDirectory refuses a plain file too, and the file must survive the attempt.
    EXPECT_FALSE(files.createDirectory(file + "/sub"));
    EXPECT_FALSE(files.removeDirectory(file));
    EXPECT_TRUE(std::filesystem::exists(file));

    EXPECT_TRUE(files.removeDirectory(scratch.path() + "data"));
    EXPECT_FALSE(std::filesystem::exists(scratch.path() + "data"));
    // Removing a directory that is already gone counts as success, so it can be cleared without
    // asking first. An empty path is refused.
    EXPECT_TRUE(files.removeDirectory(scratch.path() + "data")); // gone already
    EXPECT_FALSE(files.removeDirectory(""));
    EXPECT_FALSE(files.createDirectory(""));
}

TEST_F(FileUtilsTest, RemovesAndRenamesFiles)
{
    const std::string a = scratch.write("a.txt", "A");
    const std::string b = scratch.path() + "b.txt";
    EXPECT_TRUE(files.renameFile(a, b));
    EXPECT_FALSE(std::filesystem::exists(a));
    EXPECT_EQ(ScratchDir::read(b), "A");
    // The first rename took the source away, so the second fails, and "b.txt" must still be there
    // for the removal below.
    EXPECT_FALSE(files.renameFile(a, b));

    EXPECT_TRUE(files.removeFile(b));
    EXPECT_FALSE(std::filesystem::exists(b));
    // Unlike removeDirectory, removeFile reports failure when there is nothing to remove.
    EXPECT_FALSE(files.removeFile(b));
    std::filesystem::create_directories(scratch.path() + "keep");
    // The directory is empty, which std::filesystem::remove would delete, so removeFile has to
    // tell files from directories itself.
    EXPECT_FALSE(files.removeFile(scratch.path() + "keep"));
    EXPECT_TRUE(std::filesystem::is_directory(scratch.path() + "keep"));
}

TEST_F(FileUtilsTest, WritesThroughAndReadsBack)
{
    const std::string path = scratch.path() + "save.json";
    EXPECT_TRUE(files.writeStringToFile("{\"level\":3}", path));
    EXPECT_EQ(files.getStringFromFile(path), "{\"level\":3}");
    // Three bytes replace eleven; nothing of the longer JSON text may remain after them.
    EXPECT_TRUE(files.writeDataToFile({1, 2, 3}, path));
    EXPECT_EQ(files.getDataFromFile(path), (std::vector<unsigned char>{1, 2, 3}));
    // Writing does not create missing parent directories; the caller has to make them first with
    // createDirectory.
    EXPECT_FALSE(files.writeStringToFile("x", scratch.path() + "no/such/dir/f.txt"));
}

// The values cover forms that are easy to misread: an entity in a string, a self-closing string,
// spaces around an integer, a number too large for a signed 32-bit int, and containers inside
// containers.
constexpr const char* kLevelPlist = R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0">
<dict>
    <key>name</key><string>Cave &amp; Lake</string>
    <key>empty</key><string/>
    <key>count</key><integer> 12 </integer>
    <key>negative</key><integer>-4</integer>
    <key>wide</key><integer>4294967295</integer>
    <key>speed</key><real>2.5</real>
    <key>on</key><true/>
    <key>off</key><false/>
    <key>made</key><date>2024-05-01T10:00:00Z</date>
    <key>blob</key><data>AAEC</data>
    <key>doors</key>
    <array>
        <integer>1</integer>
        <dict><key>id</key><string>gate</string></dict>
        <array><real>-0.5</real></array>
    </array>
    <key>nested</key><dict><key>inner</key><dict><key>deep</key><true/></dict></dict>
</dict>
</plist>)";

TEST_F(FileUtilsTest, ReadsPropertyListsWithNesting)
{
    files.setSearchPaths({scratch.path()});
    scratch.write("level.plist", kLevelPlist);
    VariantMap map = files.getValueMapFromFile("level.plist");
    // The size has to be checked before the lookups, because operator[] on a map adds a missing
    // key and would change the count.
    ASSERT_EQ(map.size(), 12u);
    EXPECT_EQ(map["name"], VariantValue("Cave & Lake"));
    EXPECT_EQ(map["empty"], VariantValue(""));
    EXPECT_EQ(map["count"], VariantValue(12));
    EXPECT_EQ(map["negative"], VariantValue(-4));
    EXPECT_EQ(map["wide"].asUnsignedInt(), 4294967295u);
    EXPECT_EQ(map["speed"], VariantValue(2.5));
    EXPECT_EQ(map["on"], VariantValue(true));
    EXPECT_EQ(map["off"], VariantValue(false));
    // Dates and data blocks are not converted; both arrive as the text between their tags.
    EXPECT_EQ(map["made"], VariantValue("2024-05-01T10:00:00Z"));
    EXPECT_EQ(map["blob"], VariantValue("AAEC"));
    const VariantVector& doors = map["doors"].asValueVector();
    ASSERT_EQ(doors.size(), 3u);
    EXPECT_EQ(doors[0], VariantValue(1));
    EXPECT_EQ(doors[1].asValueMap().at("id").asString(), "gate");
    EXPECT_EQ(doors[2].asValueVector().at(0), VariantValue(-0.5));
    EXPECT_TRUE(map["nested"].asValueMap().at("inner").asValueMap().at("deep").asBool());
}

TEST_F(FileUtilsTest, ReadsTopLevelArrays)
{
    files.setSearchPaths({scratch.path()});
    scratch.write("list.plist", "<plist><array><string>a</string><integer>2</integer></array></plist>");
    EXPECT_EQ(files.getValueVectorFromFile("list.plist"), (VariantVector{"a", 2}));
    // Each getter accepts only its own kind of top-level value. Asking for a map when the file
    // holds an array gives an empty map.
    EXPECT_TRUE(files.getValueMapFromFile("list.plist").empty());
    // The plist element around the value may be left out.
    scratch.write("bare.plist", "<dict><key>k</key><true/></dict>");
    EXPECT_EQ(files.getValueMapFromFile("bare.plist").size(), 1u);
    EXPECT_TRUE(files.getValueVectorFromFile("bare.plist").empty());
}

TEST_F(FileUtilsTest, MalformedPropertyListsReadAsEmpty)
{
    // The 200 arrays are properly closed, so only their depth can be the reason for refusal.
    std::string deep;
    for (int i = 0; i < 200; ++i) deep += "<array>";
    for (int i = 0; i < 200; ++i) deep += "</array>";
    // One fault empties the whole result, not just the entry it is in. In "unclosed" the pair a
    // and b is complete before the text breaks off, yet it is not returned. "12abc" shows that
    // leading digits do not make an integer.
    const struct {
        const char* label;
        std::string xml;
    } cases[] = {
        {"not xml", "this is not a property list"},
        {"unclosed", "<plist><dict><key>a</key><string>b</string>"},
        {"key without value", "<plist><dict><key>a</key></dict></plist>"},
        {"value without key", "<plist><dict><string>b</string></dict></plist>"},
        {"unknown element", "<plist><dict><key>a</key><color>red</color></dict></plist>"},
        {"bad integer", "<plist><dict><key>a</key><integer>12abc</integer></dict></plist>"},
        {"empty integer", "<plist><dict><key>a</key><integer/></dict></plist>"},
        {"bad real", "<plist><dict><key>a</key><real>fast</real></dict></plist>"},
        {"empty plist", "<plist></plist>"},
        {"empty file", ""},
        {"nested too deep", "<plist><dict><key>a</key>" + deep + "</dict></plist>"},
    };
    files.setSearchPaths({scratch.path()});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        scratch.write("bad.plist", c.xml);
        EXPECT_TRUE(files.getValueMapFromFile("bad.plist").empty());
    }
    EXPECT_TRUE(files.getValueMapFromFile("missing.plist").empty());
}

TEST(FileUtilsNamesTest, PlainRelativeNamesStayBelowTheirFile)
{
    // A ".." is refused as a whole path component, even in "sheets/..", which would not leave the
    // directory; inside a name, as in "a..b.png", it is allowed. Backslashes are refused on every
    // platform, not only where they separate directories.
    const struct {
        const char* name;
        bool plain;
    } cases[] = {
        {"hero.png", true},      {"sheets/hero.png", true}, {"a..b.png", true},      {"./hero.png", true},
        {"", false},             {"/etc/passwd", false},    {"../hero.png", false},  {"sheets/../../x", false},
        {"sheets/..", false},    {"..", false},             {"\\abs.png", false},    {"a\\..\\b.png", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FileUtils::isPlainRelativeName(c.name), c.plain) << c.name;
    }
    // The closing slash stays, so a neighbour's name can be appended directly. A bare name gives
    // an empty directory, and appending to that leaves the name relative.
    EXPECT_EQ(FileUtils::getDirectoryOf("/res/sheets/a.plist"), "/res/sheets/");
    EXPECT_EQ(FileUtils::getDirectoryOf("a.plist"), "");
}

} // namespace
} // namespace pw
