// What the pwarmature checker reports: nothing for the fixture and the shipped
// demo, and one line per problem (with its place) for a file whose sheet,
// pictures and keys are wrong.
#include "engine/armature/ArmatureFileCheck.h"

#include <filesystem>

#include <gtest/gtest.h>

#include "engine/armature/ArmatureTestFiles.h"

namespace pw {
namespace {

using namespace pw::test;

using ArmatureFileCheckTest = ArmatureFilesTest;

// Runs the file checker over armature files in a scratch folder and compares its reports as plain
// text. Each problem becomes one string, with a prefix that tells warnings from errors, so a
// failed comparison prints readable lines. The vectors are compared whole, which pins the wording,
// the number and the order of the reports. The last test needs no files and hands made-up problems
// straight to formatArmatureProblem.
std::vector<std::string> describeAll(const std::vector<ArmatureProblem>& problems)
{
    std::vector<std::string> lines;
    for (const ArmatureProblem& p : problems) lines.push_back((p.warning ? "warning: " : "") + p.describe());
    return lines;
}

TEST_F(ArmatureFileCheckTest, CleanFilesHaveNoProblems)
{
    EXPECT_EQ(describeAll(checkArmatureFile(scratch.path() + "anim/dummy.ExportJson")), std::vector<std::string>{});
    // Three steps up from this source's folder, so the path depends on where this file lies and on
    // how the compiler spells __FILE__.
    const std::string demo = (std::filesystem::path(__FILE__).parent_path() /
                              "../../../content/animation/demo_walker.ExportJson")
                                 .lexically_normal()
                                 .string();
    EXPECT_EQ(describeAll(checkArmatureFile(demo)), std::vector<std::string>{});
    // The checker loads nothing into the caches.
    EXPECT_EQ(SpriteFrameCache::getInstance().getSpriteFrameCount(), 0u);
}

TEST_F(ArmatureFileCheckTest, EachProblemIsOneLineWithItsPlace)
{
    const std::string bad = writeVariant(
        "bad.ExportJson", {{R"(["parts.plist"])", R"(["parts.plist", "gone.plist"])"},
                           {R"({ "frame": "head.png")", R"({ "frame": "face.png")"},
                           {R"({ "frame": "arm.png", "pivot": [0.5, 1] })", R"({ "file": "arm.png" })"},
                           {R"("name": "root",)", R"("name": "root", "scalex": 2,)"}});
    // The unknown key comes first, then the sheet, then the pictures in the file's bone order: arm
    // before head.
    EXPECT_EQ(describeAll(checkArmatureFile(bad)),
              (std::vector<std::string>{
                  "warning: line 9: armature \"dummy\", bone \"root\": unknown key \"scalex\"",
                  "sheet \"gone.plist\": not found next to the armature file",
                  "armature \"dummy\", bone \"arm\", displays[0]: file \"arm.png\" is not there",
                  "armature \"dummy\", bone \"head\", displays[0]: frame \"face.png\" is in none of the sheets",
              }));

    // A sheet without its texture, and a file that is not there at all.
    scratch.write("anim/bare.plist", kPartsSheet);
    const std::string textureless = writeVariant("textureless.ExportJson", R"(["parts.plist"])", R"(["bare.plist"])");
    // bare.plist names parts.png as its texture, so the picture has to go before the check runs.
    // The frames the sheet lists still count as found, hence no extra line per display.
    std::filesystem::remove(scratch.path() + "anim/parts.png");
    EXPECT_EQ(describeAll(checkArmatureFile(textureless)),
              (std::vector<std::string>{"sheet \"bare.plist\": its texture \"parts.png\" is not there"}));
    EXPECT_EQ(describeAll(checkArmatureFile(scratch.path() + "anim/none.ExportJson")),
              (std::vector<std::string>{"the file cannot be found"}));
}

TEST(ArmatureFileCheckFormatTest, ToolLinesNameFileLineAndPlace)
{
    EXPECT_EQ(formatArmatureProblem("a.ExportJson", {12, "armature \"x\"", "no bones", false}),
              "a.ExportJson:12: armature \"x\": no bones");
    EXPECT_EQ(formatArmatureProblem("a.ExportJson", {3, "", "unknown key \"k\"", true}),
              "a.ExportJson:3: warning: unknown key \"k\"");
    EXPECT_EQ(formatArmatureProblem("a.ExportJson", {0, "", "the file cannot be found", false}),
              "a.ExportJson: the file cannot be found");
}

} // namespace
} // namespace pw
