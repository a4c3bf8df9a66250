// The .ExportJson reader: what it makes of a good file (hierarchy order, the
// defaults key frames take) and that every kind of bad file is refused with a
// problem naming the place, never a crash.
#include "engine/armature/ArmatureFileReader.h"

#include <gtest/gtest.h>

#include "engine/armature/ArmatureTestFiles.h"

namespace pw {
namespace {

using namespace pw::test;

// Feeds texts straight to the armature reader, with no disk or caches involved, and looks at the
// content and the problems it hands back. Most inputs are the shared dummy armature with one piece
// swapped by this helper, so a test differs from a good file in a single known spot. One test
// walks through the good file, one shows that warnings do not stop a read, and a table of bad
// texts checks that errors do. The last test pins line numbers and places, which depend on the
// layout of the dummy text.
std::string replaced(std::string text, const std::string& from, const std::string& to)
{
    const auto at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    // EXPECT_NE only records the failure and carries on, and replace() at npos would throw. The
    // check above matters too: an edit that no longer matches would hand the reader the unchanged
    // good file.
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

TEST(ArmatureFileReaderTest, ReadsBonesParentsFirstWithKeyDefaultsFromBoneAndMovement)
{
    ArmatureFileContent content;
    std::vector<ArmatureProblem> problems;
    ASSERT_TRUE(ArmatureFileReader::read(kDummyArmature, "dummy.ExportJson", content, &problems));
    EXPECT_TRUE(problems.empty());
    EXPECT_EQ(content.sheets, (std::vector<std::string>{"parts.plist"}));
    ASSERT_EQ(content.armatures.size(), 1u);
    const ArmatureData& a = *content.armatures[0];
    EXPECT_EQ(a.name, "dummy");
    EXPECT_EQ(a.sourceFile, "dummy.ExportJson");

    // "arm" comes first in the file but hangs from "root".
    ASSERT_EQ(a.bones.size(), 3u);
    const int arm = a.getBoneIndex("arm");
    const int root = a.getBoneIndex("root");
    EXPECT_EQ(a.bones[static_cast<std::size_t>(arm)].parent, root);
    EXPECT_EQ(a.bones[static_cast<std::size_t>(root)].parent, -1);
    // Whoever walks updateOrder front to back meets a parent before its children, whatever the
    // order in the file. The bones vector itself is looked up by name here, so its order is not
    // pinned.
    ASSERT_EQ(a.updateOrder.size(), 3u);
    EXPECT_EQ(a.updateOrder.front(), root);

    const BoneData& armBone = a.bones[static_cast<std::size_t>(arm)];
    EXPECT_EQ(armBone.zOrder, 2);
    // The file gives the arm no starting display, so the first of its two is taken.
    EXPECT_EQ(armBone.displayIndex, 0);
    ASSERT_EQ(armBone.displays.size(), 2u);
    EXPECT_EQ(armBone.displays[1].name, "arm_up.png");
    EXPECT_EQ(armBone.displays[1].pivot, Vec2(0.5f, 1.0f));

    const AnimationData& animation = a.animation;
    ASSERT_EQ(animation.movements.size(), 4u);
    const MovementData* pose = animation.getMovement("pose");
    ASSERT_NE(pose, nullptr);
    EXPECT_EQ(pose->durationTo, 10);
    // "pose" states neither a loop flag nor a frame rate, so this line and the next check the
    // defaults: play once, at 60 frames a second.
    EXPECT_FALSE(pose->loop);
    EXPECT_EQ(pose->frameRate, 60.0f);
    EXPECT_TRUE(animation.getMovement("cycle")->loop);

    // Omitted key values: no offset, scale 1, opaque, the bone's own display;
    // the easing is the movement's.
    const MovementData* fade = animation.getMovement("fade");
    const int head = a.getBoneIndex("head");
    // trackOfBone turns a bone index into an index into the movement's own bones list, with -1 for
    // a bone the movement leaves alone. "fade" moves only the head. The assert has to stop the
    // test here, because the value is used as an index just below.
    ASSERT_GE(fade->trackOfBone[static_cast<std::size_t>(head)], 0);
    EXPECT_EQ(fade->trackOfBone[static_cast<std::size_t>(arm)], -1);
    const auto& keys = fade->bones[static_cast<std::size_t>(fade->trackOfBone[static_cast<std::size_t>(head)])].frames;
    ASSERT_EQ(keys.size(), 3u);
    EXPECT_EQ(keys[0].opacity, 200.0f);
    EXPECT_EQ(keys[0].displayIndex, 0);
    // An explicit -1 is kept as it is and does not fall back to the bone's display.
    EXPECT_EQ(keys[1].displayIndex, -1);
    EXPECT_EQ(keys[0].scaleX, 1.0f);
    EXPECT_EQ(keys[0].easing, TweenEasing::None);
    // Index 1 because "arm" is the second bone listed in "cycle"; its second key, at frame 15,
    // carries the event. The movement names no easing, so the key gets Linear.
    const auto& cycleArm = animation.getMovement("cycle")->bones[1].frames;
    EXPECT_EQ(cycleArm[1].event, "hit");
    EXPECT_EQ(cycleArm[1].easing, TweenEasing::Linear);
}

TEST(ArmatureFileReaderTest, UnknownKeysAreWarningsWithTheirLine)
{
    const std::string text = replaced(kDummyArmature, R"("name": "root",)", "\"name\": \"root\", \"rotaton\": 5,");
    ArmatureFileContent content;
    std::vector<ArmatureProblem> problems;
    EXPECT_TRUE(ArmatureFileReader::read(text, "x", content, &problems));
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_TRUE(problems[0].warning);
    EXPECT_EQ(problems[0].line, 9);
    EXPECT_EQ(problems[0].describe(), "line 9: armature \"dummy\", bone \"root\": unknown key \"rotaton\"");
}

// One row of the table below. The expected text only has to occur somewhere in the described
// problem, so a row does not pin the line or the place.
struct BadFile {
    const char* what;
    std::string text;
    const char* expected; // part of the first error
};

TEST(ArmatureFileReaderTest, RefusesBadFilesNamingTheProblem)
{
    // The last row turns this opening into a number followed by a stray key that takes over the
    // array. The text thus stays valid JSON, and the type of "movements" is what gets refused.
    const std::string movements = R"("movements": [)";
    // Several rows sit right at a limit. "once" lasts 30 frames, so key 30 is fine and 31 is not.
    // The arm has two displays, so -1 to 1 is allowed and 2 is refused. Opacity ends at 255 and
    // the row tries 256. A key on the same frame as the one before it is refused as well, so
    // frames must strictly rise. 4000000000 does not fit a 32-bit int. The nesting row is also an
    // array at the top, yet the depth is what gets reported.
    const std::vector<BadFile> cases = {
        {"not JSON", "this is not json", "not valid JSON"},
        {"empty", "", "not valid JSON"},
        {"truncated", kDummyArmature.substr(0, kDummyArmature.size() / 2), "not valid JSON"},
        {"trailing garbage", kDummyArmature + " ]", "not valid JSON"},
        {"duplicate key", R"({"armatures": [], "armatures": []})", "not valid JSON"},
        {"an array at the top", "[1, 2]", "must be a JSON object"},
        {"no armatures", R"({"version": 1})", "missing \"armatures\""},
        {"wrong version", replaced(kDummyArmature, "\"version\": 1", "\"version\": 2"), "\"version\" must be 1"},
        {"no bones", R"({"armatures": [{"name": "a"}]})", "missing \"bones\""},
        {"unknown parent", replaced(kDummyArmature, R"("parent": "root", "x": 10)", R"("parent": "rot", "x": 10)"),
         "parent \"rot\" is not a bone"},
        {"cyclic parents",
         R"({"armatures": [{"name": "a", "bones": [{"name": "p", "parent": "q"}, {"name": "q", "parent": "p"}]}]})",
         "its parents form a cycle"},
        {"own parent", R"({"armatures": [{"name": "a", "bones": [{"name": "p", "parent": "p"}]}]})",
         "its parents form a cycle"},
        {"two bones of a name", replaced(kDummyArmature, R"("name": "head")", R"("name": "arm")"),
         "a second bone of that name"},
        {"negative duration", replaced(kDummyArmature, R"("duration": 30,)", R"("duration": -30,)"),
         "\"duration\" must be a whole number from 1 to 36000"},
        {"huge duration", replaced(kDummyArmature, R"("duration": 30,)", R"("duration": 4000000000,)"),
         "\"duration\" must be a whole number"},
        {"fractional duration", replaced(kDummyArmature, R"("duration": 30,)", R"("duration": 2.5,)"),
         "\"duration\" must be a whole number"},
        {"key past the end", replaced(kDummyArmature, R"({ "frame": 30, "x": 30 })", R"({ "frame": 31 })"),
         "\"frame\" must be a whole number from 0 to 30"},
        {"keys out of order", replaced(kDummyArmature, R"({ "frame": 15, "event": "hit" })", R"({ "frame": 0 })"),
         "frame 0 does not come after frame 0"},
        {"no key frames", replaced(kDummyArmature, R"("frames": [ { "frame": 0, "x": 100 } ])", R"("frames": [])"),
         "\"frames\" is empty"},
        {"display past the list", replaced(kDummyArmature, R"("rotation": 90, "display": 1)", R"("display": 2)"),
         "\"display\" must be a whole number from -1 to 1"},
        {"opacity past 255", replaced(kDummyArmature, R"("opacity": 200)", R"("opacity": 256)"),
         "\"opacity\" must be a whole number from 0 to 255"},
        {"unknown easing", replaced(kDummyArmature, R"("tweenEasing": "none")", R"("tweenEasing": "bounce")"),
         "\"tweenEasing\" must be one of"},
        {"zero speed", replaced(kDummyArmature, R"("loop": true,)", R"("loop": true, "speed": 0,)"),
         "\"speed\" must be above 0"},
        {"string for a number", replaced(kDummyArmature, R"("x": 10, "y": 30)", R"("x": "10", "y": 30)"),
         "\"x\" must be a number"},
        {"movement of an unknown bone", replaced(kDummyArmature, R"({ "name": "head", "frames")", R"({ "name": "tail", "frames")"),
         "no bone of that name"},
        {"two movements of a name", replaced(kDummyArmature, R"("name": "fade")", R"("name": "once")"),
         "a second movement of that name"},
        {"sheet outside its folder", replaced(kDummyArmature, R"(["parts.plist"])", R"(["../parts.plist"])"),
         "must be a plain relative file name"},
        {"absolute picture file", replaced(kDummyArmature, R"({ "frame": "head.png")", R"({ "file": "/etc/head.png")"),
         "must be a plain relative file name"},
        {"frame and file at once",
         replaced(kDummyArmature, R"({ "frame": "head.png")", R"({ "frame": "head.png", "file": "head.png")"),
         "either a \"frame\" or a \"file\""},
        {"deep nesting", std::string(200, '[') + std::string(200, ']'), "nest deeper than 64"},
        {"movements not an array", replaced(kDummyArmature, movements, R"("movements": 3, "x": [)"),
         "\"movements\" must be an array"},
    };
    for (const BadFile& bad : cases) {
        SCOPED_TRACE(bad.what);
        ArmatureFileContent content;
        std::vector<ArmatureProblem> problems;
        EXPECT_FALSE(ArmatureFileReader::read(bad.text, "bad.ExportJson", content, &problems));
        // A refused file leaves nothing behind, even when the error sits in a late movement and
        // the sheets and bones before it were good.
        EXPECT_TRUE(content.armatures.empty());
        EXPECT_TRUE(content.sheets.empty());
        const ArmatureProblem* firstError = nullptr;
        for (const ArmatureProblem& p : problems) {
            // Warnings may come before the error, as unknown keys are reported but do not refuse a
            // file.
            if (!p.warning && !firstError) firstError = &p;
        }
        // Stops the whole test, remaining rows included, since the next line dereferences the
        // pointer.
        ASSERT_NE(firstError, nullptr);
        EXPECT_NE(firstError->describe().find(bad.expected), std::string::npos) << firstError->describe();
    }
}

TEST(ArmatureFileReaderTest, ParseErrorsAndProblemsCarryLines)
{
    ArmatureFileContent content;
    std::vector<ArmatureProblem> problems;
    // The stray word stands on the third line of this text; lines count from 1.
    EXPECT_FALSE(ArmatureFileReader::read("{\n  \"armatures\": [\n    oops\n  ]\n}", "x", content, &problems));
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0].line, 3);

    // The vector is used again, and the size check below must not count the parse error from the
    // first read.
    problems.clear();
    const std::string text = replaced(kDummyArmature, R"({ "frame": 30, "x": 30 })", R"({ "frame": 31 })");
    EXPECT_FALSE(ArmatureFileReader::read(text, "x", content, &problems));
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0].line, 15);
    EXPECT_EQ(problems[0].place, "armature \"dummy\", movement \"once\", bone \"root\", frames[1]");
}

} // namespace
} // namespace pw
