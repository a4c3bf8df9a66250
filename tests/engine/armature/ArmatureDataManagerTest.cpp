// Registering armature files: the sheets they name come with them, a file
// registered twice is harmless, bad files register nothing, and removing a
// file keeps the sheets other files still name.
#include "engine/armature/ArmatureDataManager.h"

#include <gtest/gtest.h>

#include "engine/armature/Armature.h"
#include "engine/armature/ArmatureTestFiles.h"
#include "engine/render/Sprite.h"

namespace pw {
namespace {

using namespace pw::test;

using ArmatureDataManagerTest = ArmatureFilesTest;

// Adds armature files to the shared ArmatureDataManager, looks up what they define and removes
// them again, while watching the shared SpriteFrameCache to see which sheets come and go with
// them. Variants of one base file, made by replacing pieces of its text, supply the broken,
// renamed and conflicting cases. Both stores outlive a single call, so the order of adding and
// removing is what these tests are about, and they count on starting with no "dummy" or
// "torso.png" left from elsewhere.
TEST_F(ArmatureDataManagerTest, RegistersArmaturesWithTheirSheetsOnce)
{
    ArmatureDataManager& store = ArmatureDataManager::getInstance();
    ASSERT_TRUE(store.addArmatureFileInfo("anim/dummy.ExportJson"));
    EXPECT_TRUE(store.isArmatureFileLoaded("anim/dummy.ExportJson"));
    const ArmatureData* data = store.getArmatureData("dummy");
    ASSERT_NE(data, nullptr);
    // The file is registered by its relative name, but the data records the full path it was found
    // under.
    EXPECT_EQ(data->sourceFile, scratch.path() + "anim/dummy.ExportJson");
    ASSERT_NE(store.getAnimationData("dummy"), nullptr);
    EXPECT_EQ(store.getAnimationData("dummy")->movements.size(), 4u);

    // The sheet was found next to the file, and the bones' pictures are its frames.
    SpriteFrame* torso = SpriteFrameCache::getInstance().getSpriteFrameByName("torso.png");
    ASSERT_NE(torso, nullptr);
    EXPECT_EQ(data->bones[static_cast<std::size_t>(data->getBoneIndex("root"))].displays[0].frame.get(), torso);

    const std::size_t frames = SpriteFrameCache::getInstance().getSpriteFrameCount();
    EXPECT_TRUE(store.addArmatureFileInfo("anim/dummy.ExportJson"));
    // The same pointer comes back, so a repeated registration does not replace data that others
    // may already point to. The unchanged frame count shows the same for the sheet.
    EXPECT_EQ(store.getArmatureData("dummy"), data);
    EXPECT_EQ(SpriteFrameCache::getInstance().getSpriteFrameCount(), frames);

    EXPECT_EQ(store.getArmatureData("nobody"), nullptr);
    EXPECT_EQ(store.getAnimationData("nobody"), nullptr);
    EXPECT_EQ(Armature::create("nobody"), nullptr);
}

TEST_F(ArmatureDataManagerTest, BadFilesRegisterNothing)
{
    struct Case {
        const char* what;
        std::string file;
    };
    // The cyclic case makes "arm" the parent of "root", closing a loop of bones. The last case
    // names one sheet that exists and one that does not, so a good sheet in the list must not save
    // the file or stay in the cache.
    const std::vector<Case> cases = {
        {"missing file", "anim/none.ExportJson"},
        {"not JSON", scratch.write("anim/text.ExportJson", "hello")},
        {"cyclic parents", writeVariant("cycle.ExportJson", R"("name": "root",)", R"("name": "root", "parent": "arm",)")},
        {"missing sheet", writeVariant("sheetless.ExportJson", R"(["parts.plist"])", R"(["parts.plist", "gone.plist"])")},
    };
    ArmatureDataManager& store = ArmatureDataManager::getInstance();
    // The cases share one store, so anything a refused file left behind would also show up in the
    // cases after it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(store.addArmatureFileInfo(c.file));
        EXPECT_FALSE(store.isArmatureFileLoaded(c.file));
        EXPECT_EQ(store.getArmatureData("dummy"), nullptr);
        // A refused file leaves no sheet of its own behind.
        EXPECT_EQ(SpriteFrameCache::getInstance().getSpriteFrameByName("torso.png"), nullptr);
    }
}

TEST_F(ArmatureDataManagerTest, RemovingAFileKeepsSheetsOthersStillName)
{
    ArmatureDataManager& store = ArmatureDataManager::getInstance();
    // Only the armature's name changes, so both files name the same sheet and can be registered
    // side by side.
    const std::string second = writeVariant("second.ExportJson", R"("name": "dummy")", R"("name": "twin")");
    ASSERT_TRUE(store.addArmatureFileInfo("anim/dummy.ExportJson"));
    ASSERT_TRUE(store.addArmatureFileInfo(second));
    RefPtr<Armature> made(Armature::create("dummy"));
    ASSERT_TRUE(made);

    store.removeArmatureFileInfo("anim/dummy.ExportJson");
    EXPECT_EQ(store.getArmatureData("dummy"), nullptr);
    EXPECT_NE(store.getArmatureData("twin"), nullptr);
    EXPECT_NE(SpriteFrameCache::getInstance().getSpriteFrameByName("torso.png"), nullptr);
    // An armature made before keeps its data and still plays.
    EXPECT_TRUE(made->getAnimation()->play("once", 0));
    // One update of 0.25 s is 15 frames at 60 a second, which puts the root at x 15, as 15 single
    // steps would.
    made->update(0.25f);
    EXPECT_NEAR(made->getBone("root")->getPose().x, 15.0f, 1e-3f);

    store.removeArmatureFileInfo(second);
    EXPECT_EQ(store.getArmatureData("twin"), nullptr);
    // The sheet goes with the last file that names it, even though `made` is still alive: a living
    // armature does not keep frames listed in the cache.
    EXPECT_EQ(SpriteFrameCache::getInstance().getSpriteFrameByName("torso.png"), nullptr);
}

TEST_F(ArmatureDataManagerTest, TheFirstFileToNameAnArmatureKeepsIt)
{
    ArmatureDataManager& store = ArmatureDataManager::getInstance();
    const std::string other = writeVariant("other.ExportJson", R"("duration": 10, "durationTo")",
                                           R"("duration": 5, "durationTo")");
    ASSERT_TRUE(store.addArmatureFileInfo("anim/dummy.ExportJson"));
    // The call succeeds although its "dummy" is not taken over. The "pose" length tells the two
    // apart: 10 in the first file, 5 in this one.
    EXPECT_TRUE(store.addArmatureFileInfo(other));
    EXPECT_EQ(store.getAnimationData("dummy")->getMovement("pose")->duration, 10);
    // Removing the second file must not take the first file's armature with it.
    store.removeArmatureFileInfo(other);
    // Removal has to go by which file supplied the armature, not by the names found in the file
    // being removed.
    EXPECT_NE(store.getArmatureData("dummy"), nullptr);
}

TEST_F(ArmatureDataManagerTest, PicturesComeFromFramesOrFilesAndMissingOnesShowNothing)
{
    scratch.write("anim/pics/badge.png", makePng(12, 8));
    // The picture's path is relative to the armature file: "pics/badge.png" named in a file under
    // anim/ is the image written to anim/pics/. Its 12 by 8 size identifies it below.
    const std::string file = writeVariant("pictures.ExportJson", R"({ "frame": "head.png", "pivot": [0.5, 0] })",
                                          R"({ "file": "pics/badge.png", "pivot": [0, 0] })");
    // Renamed as well as broken, because "dummy" is already taken by the file registered before it
    // and would stay with that one.
    const std::string ghost = writeVariant("ghost.ExportJson", {{R"("name": "dummy")", R"("name": "ghost")"},
                                                                 {"torso.png", "gone.png"}});
    ArmatureDataManager& store = ArmatureDataManager::getInstance();
    ASSERT_TRUE(store.addArmatureFileInfo(file));
    RefPtr<Armature> armature(Armature::create("dummy"));
    ASSERT_TRUE(armature);
    Sprite* badge = armature->getBone("head")->getDisplay();
    EXPECT_TRUE(badge->isVisible());
    EXPECT_EQ(badge->getContentSize(), Size(12, 8));

    // A picture no sheet has: the file still loads, that bone shows nothing.
    ASSERT_TRUE(store.addArmatureFileInfo(ghost));
    RefPtr<Armature> shadow(Armature::create("ghost"));
    ASSERT_TRUE(shadow);
    // A missing picture is milder than a missing sheet, which refuses the whole file: only the
    // bone that names it goes blank, and "arm" still shows its own.
    EXPECT_FALSE(shadow->getBone("root")->getDisplay()->isVisible());
    EXPECT_TRUE(shadow->getBone("arm")->getDisplay()->isVisible());
}

} // namespace
} // namespace pw
