// The armature node: its content box and origin, bounding boxes that follow
// the pose (mirrored too), bones that inherit their parents' transforms, one
// shader and one fade for every picture, and time that comes from the
// scheduler once the armature is in a running scene.
#include "engine/armature/Armature.h"

#include <filesystem>

#include <gtest/gtest.h>

#include "engine/armature/ArmatureFileReader.h"
#include "engine/armature/ArmatureTestFiles.h"
#include "engine/core/Scene.h"
#include "engine/render/GLProgram.h"
#include "engine/render/Sprite.h"

namespace pw {
namespace {

using namespace pw::test;

void expectRect(const Rect& r, float x, float y, float w, float h)
{
    EXPECT_NEAR(r.origin.x, x, 1e-3f);
    EXPECT_NEAR(r.origin.y, y, 1e-3f);
    EXPECT_NEAR(r.size.width, w, 1e-3f);
    EXPECT_NEAR(r.size.height, h, 1e-3f);
}

class ArmatureTest : public ArmatureFilesTest {
protected:
    void SetUp() override
    {
        ArmatureFilesTest::SetUp();
        ASSERT_TRUE(ArmatureDataManager::getInstance().addArmatureFileInfo("anim/dummy.ExportJson"));
        armature = Armature::create("dummy");
        ASSERT_TRUE(armature);
    }
    void TearDown() override
    {
        armature.reset();
        ArmatureFilesTest::TearDown();
    }
    RefPtr<Armature> armature;
};

TEST_F(ArmatureTest, TheSetupPoseGivesTheContentBoxAndPositionPlacesTheOrigin)
{
    // Torso x -10..10, arm up to 15, head up to 56.
    EXPECT_EQ(armature->getContentSize(), Size(25, 56));
    EXPECT_EQ(armature->getOriginInBox(), Vec2(10, 0));
    EXPECT_NEAR(armature->getAnchorPoint().x, 0.4f, 1e-6f);
    EXPECT_EQ(armature->getAnchorPoint().y, 0.0f);

    armature->setPosition(100, 100);
    expectRect(armature->getBoundingBox(), 90, 100, 25, 56);
    // Through a Node pointer: the content box, the same in the setup pose.
    const Node* node = armature.get();
    expectRect(node->getBoundingBox(), 90, 100, 25, 56);

    // A game that anchors the box at its bottom centre gets exactly that.
    armature->setAnchorPoint(Vec2::ANCHOR_MIDDLE_BOTTOM);
    expectRect(armature->getBoundingBox(), 87.5f, 100, 25, 56);
    ASSERT_EQ(armature->getBones().size(), 3u);
    EXPECT_EQ(armature->getBone("head")->getBoneName(), "head");
    EXPECT_EQ(armature->getBone("head")->getParentBone(), armature->getBone("root"));
    EXPECT_EQ(armature->getBone("tail"), nullptr);
}

TEST_F(ArmatureTest, TheBoundingBoxFollowsThePoseAndMirroring)
{
    // "pose": root at x 100, the arm turned 90° clockwise to point left from
    // its shoulder at (110, 30): x 80..110, y 25..35.
    ASSERT_TRUE(armature->getAnimation()->play("pose", 0));
    expectRect(armature->getBoundingBox(), 80, 0, 30, 56);
    // The content box stays the setup pose's.
    EXPECT_EQ(armature->getContentSize(), Size(25, 56));

    armature->getAnimation()->stop();
    ASSERT_TRUE(armature->getAnimation()->play("once", 0));
    armature->setPosition(50, 20);
    armature->setScaleX(-1.0f);
    expectRect(armature->getBoundingBox(), 35, 20, 25, 56);

    // Hidden pictures do not count.
    armature->setScaleX(1.0f);
    armature->getBone("head")->setVisible(false);
    expectRect(armature->getBoundingBox(), 40, 20, 25, 40);
}

TEST_F(ArmatureTest, BonesInheritTheirParentsTransform)
{
    const std::string text = R"({"armatures": [{"name": "chain", "bones": [
        {"name": "p", "rotation": 90},
        {"name": "c", "parent": "p", "x": 10, "rotation": 30},
        {"name": "q", "x": 5, "scaleX": -1},
        {"name": "d", "parent": "q", "x": 10, "rotation": 30}]}]})";
    ArmatureFileContent content;
    ASSERT_TRUE(ArmatureFileReader::read(text, "chain", content));
    RefPtr<Armature> chain(Armature::createWithData(content.armatures[0]));
    ASSERT_TRUE(chain);

    // Turned with its parent: (10, 0) a quarter turn clockwise is (0, -10).
    Bone* c = chain->getBone("c");
    EXPECT_NEAR(c->getPositionX(), 0.0f, 1e-4f);
    EXPECT_NEAR(c->getPositionY(), -10.0f, 1e-4f);
    EXPECT_NEAR(c->getRotation(), 120.0f, 1e-4f);

    // Under a mirrored parent a point of the child lands where the parent's
    // mirror puts it: (1, 0) turned 30° clockwise, moved by 10, mirrored, moved by 5.
    Bone* d = chain->getBone("d");
    const Vec2 p = d->getNodeToParentTransform().apply(Vec2{1, 0});
    EXPECT_NEAR(p.x, 5.0f - (10.0f + 0.8660254f), 1e-4f);
    EXPECT_NEAR(p.y, -0.5f, 1e-4f);
}

TEST_F(ArmatureTest, OneShaderAndOneFadeForEveryPicture)
{
    RefPtr<GLProgram> flip(GLProgram::createWithSources("FlipBlackWhite", "void main() {}", "void main() {}"));
    ASSERT_TRUE(flip);
    armature->setGLProgram(flip.get());
    for (Bone* bone : armature->getBones()) EXPECT_EQ(bone->getDisplay()->getGLProgram(), flip.get());

    armature->setOpacity(128);
    armature->setColor(Color3B::RED);
    for (Bone* bone : armature->getBones()) {
        EXPECT_EQ(bone->getDisplay()->getDisplayedOpacity(), 128);
        EXPECT_EQ(bone->getDisplay()->getDisplayedColor(), Color3B::RED);
    }
    // A bone's own opacity from the movement multiplies in: 200 of 128.
    ASSERT_TRUE(armature->getAnimation()->play("fade", 0));
    EXPECT_EQ(armature->getBone("head")->getDisplay()->getDisplayedOpacity(), 100);
}

TEST_F(ArmatureTest, TimeComesFromTheSchedulerWhileTheArmatureIsRunning)
{
    Director* director = Director::getInstance();
    Scene* scene = Scene::create();
    scene->addChild(armature.get());
    ASSERT_TRUE(armature->getAnimation()->play("once", 0));
    director->runWithScene(scene);
    for (int i = 0; i < 29; ++i) director->mainLoop();
    EXPECT_FALSE(armature->getAnimation()->isComplete());
    director->mainLoop();
    EXPECT_TRUE(armature->getAnimation()->isComplete());

    // Pausing the node pauses its movement.
    ASSERT_TRUE(armature->getAnimation()->play("once", 0));
    armature->pause();
    for (int i = 0; i < 10; ++i) director->mainLoop();
    EXPECT_EQ(armature->getBone("root")->getPose().x, 0.0f);
    armature->resume();
    for (int i = 0; i < 10; ++i) director->mainLoop();
    EXPECT_NEAR(armature->getBone("root")->getPose().x, 10.0f, 1e-3f);

    // Taken out (which unschedules it) and put back, it goes on moving.
    armature->removeFromParent();
    scene->addChild(armature.get());
    for (int i = 0; i < 10; ++i) director->mainLoop();
    EXPECT_NEAR(armature->getBone("root")->getPose().x, 20.0f, 1e-3f);
}

TEST_F(ArmatureTest, TheDemoWalkerStandsOnItsOriginAndWalks)
{
    const std::string content =
        (std::filesystem::path(__FILE__).parent_path() / "../../../content/").lexically_normal().string();
    FileUtils::getInstance().setSearchPaths({content});
    ASSERT_TRUE(ArmatureDataManager::getInstance().addArmatureFileInfo("animation/demo_walker.ExportJson"));
    RefPtr<Armature> walker(Armature::create("demo_walker"));
    ASSERT_TRUE(walker);
    for (const char* movement : {"idle", "walk", "wave"}) EXPECT_TRUE(walker->getAnimation()->hasMovement(movement));
    for (Bone* bone : walker->getBones()) EXPECT_TRUE(bone->getBoneName() == "hip" || bone->getDisplay()->isVisible());
    // Its feet are at its origin.
    EXPECT_NEAR(walker->getBoundingBox().getMinY(), 0.0f, 1e-3f);
    EXPECT_GT(walker->getContentSize().width, 0.0f);

    std::vector<std::string> heard;
    walker->getAnimation()->setFrameEventCallFunc(
        [&](Bone* bone, const std::string& event, int, int) { heard.push_back(bone->getBoneName() + " " + event); });
    walker->getAnimation()->setMovementEventCallFunc(
        [&](Armature*, MovementEventType type, const std::string&) {
            if (type == MovementEventType::LOOP_COMPLETE) heard.push_back("loop");
        });
    ASSERT_TRUE(walker->getAnimation()->play("walk"));
    for (int i = 0; i < 35; ++i) walker->update(kFrame);
    EXPECT_EQ(heard, (std::vector<std::string>{"leg_front step", "leg_back step", "loop", "leg_front step"}));
}

} // namespace
} // namespace pw
