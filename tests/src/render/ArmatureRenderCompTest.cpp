// Skeletal renderers with the demo walker (idle and walk loop, wave plays
// once): movement events as Started/Finished, what the loop count asks of the
// player, an unknown movement, the universe's pause between enter and exit,
// the shader on every bone, and the component framing its armature exactly.
#include "render/ArmatureRenderComp.h"

#include <gtest/gtest.h>

#include <json/value.h>

#include "engine/armature/Armature.h"
#include "engine/base/RefPtr.h"
#include "engine/render/GLProgram.h"
#include "engine/render/Sprite.h"
#include "framework/MessageId.h"
#include "src/render/RenderTestSupport.h"
#include "world/Universe.h"
#include "world/WorldMessages.h"

namespace pw::test {
namespace {

class ArmatureRenderCompTest : public RenderSceneTest {
protected:
    void SetUp() override
    {
        RenderSceneTest::SetUp();
        FileUtils::getInstance().setSearchPaths({std::string(PW_SOURCE_DIR) + "/content/animation/"});
        walker = makeWalker(entity);
        ASSERT_NE(walker, nullptr);
    }
    static ArmatureRenderComp* makeWalker(GameEntity* owner)
    {
        Json::Value json;
        json["armaturePath"] = "demo_walker.ExportJson";
        json["armatureID"] = "demo_walker";
        json["anchor"] = "{0.5,0}";
        ArmatureRenderComp* comp = ArmatureRenderComp::create(GameData::create(json));
        if (comp && owner) owner->addComp(comp);
        return comp;
    }
    static void postPause(int previous, int current)
    {
        PauseChangedData data{previous, current};
        Universe::getInstance()->postMessage(MessageId::PauseChanged, &data);
    }

    ArmatureRenderComp* walker = nullptr;
};

TEST_F(ArmatureRenderCompTest, MovementStartAndCompleteBecomeStartedAndFinished)
{
    StateLog log(entity);
    ASSERT_TRUE(walker->runAnimationByName("walk"));
    frames(100); // more than three passes: loop completions are not reported
    EXPECT_EQ(log.entries, (std::vector<std::string>{"Started walk"}));

    walker->runAnimationByName("wave");
    frames(60); // a 4-frame tween and 48 frames
    EXPECT_EQ(log.entries, (std::vector<std::string>{"Started walk", "Started wave", "Finished wave"}));
}

TEST_F(ArmatureRenderCompTest, TheLoopCountIsPassedNegatedToThePlayer)
{
    struct Case {
        int loopCount;
        const char* movement;
        bool finishes;
    };
    const Case cases[] = {
        {1, "wave", true},   // the movement's own flag: once
        {1, "walk", false},  // the movement's own flag: loops
        {0, "walk", true},   // once, although the movement loops
        {-1, "wave", false}, // for ever, although the movement plays once
    };
    StateLog log(entity);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.movement) + " with loop count " + std::to_string(c.loopCount));
        log.entries.clear();
        walker->setLoopCount(c.loopCount);
        ASSERT_TRUE(walker->runAnimationByName(c.movement));
        EXPECT_EQ(walker->getLoopCount(), 1);
        frames(150);
        EXPECT_EQ(log.count(std::string("Finished ") + c.movement), c.finishes ? 1 : 0);
    }
}

TEST_F(ArmatureRenderCompTest, AnUnknownMovementKeepsTheCurrentOneAndTheSettings)
{
    walker->runAnimationByName("idle");
    frames(2);
    walker->setLoopCount(0);
    EXPECT_FALSE(walker->hasAnimation("fly"));
    EXPECT_FALSE(walker->runAnimationByName("fly"));
    EXPECT_EQ(walker->getRunningAnimationName(), "idle");
    EXPECT_EQ(walker->getLoopCount(), 0);
    walker->recoverNormalDisplay();
    EXPECT_EQ(walker->getRunningAnimationName(), "");
}

TEST_F(ArmatureRenderCompTest, TheUniversePausesAndResumesArmaturesBetweenEnterAndExit)
{
    NodeEntity* other = NodeEntity::create();
    scene->addChild(other);
    ArmatureRenderComp* second = makeWalker(other);
    RefPtr<ArmatureRenderComp> removed(makeWalker(nullptr));
    other->addComp(removed.get());
    for (ArmatureRenderComp* comp : {walker, second, removed.get()}) comp->runAnimationByName("walk");
    other->removeComp(removed.get());
    EXPECT_EQ(removed->getParent(), nullptr);

    postPause(0, 1);
    EXPECT_TRUE(walker->getArmature()->getAnimation()->isPaused());
    EXPECT_TRUE(second->getArmature()->getAnimation()->isPaused());
    EXPECT_FALSE(removed->getArmature()->getAnimation()->isPaused());
    const int frame = walker->getArmature()->getAnimation()->getCurrentFrameIndex();
    frames(20);
    EXPECT_EQ(walker->getArmature()->getAnimation()->getCurrentFrameIndex(), frame);

    postPause(0, 7); // neither pause nor resume
    EXPECT_TRUE(walker->getArmature()->getAnimation()->isPaused());
    postPause(1, 0);
    EXPECT_FALSE(walker->getArmature()->getAnimation()->isPaused());
    EXPECT_FALSE(second->getArmature()->getAnimation()->isPaused());
}

TEST_F(ArmatureRenderCompTest, SpeedGoesToThePlayerAtOnce)
{
    walker->runAnimationByName("walk");
    walker->setAnimationSpeed(2.0f);
    EXPECT_FLOAT_EQ(walker->getArmature()->getAnimation()->getSpeedScale(), 2.0f);
    EXPECT_FLOAT_EQ(walker->getAnimationSpeed(), 2.0f);
}

TEST_F(ArmatureRenderCompTest, EveryBoneDrawsWithTheGivenProgram)
{
    // Headless a program only keeps its sources, which is all this needs.
    RefPtr<GLProgram> program(GLProgram::createWithSources("Test", "void main() {}", "void main() {}"));
    ASSERT_TRUE(program);
    walker->setGLProgram(program.get());
    ASSERT_FALSE(walker->getArmature()->getBones().empty());
    for (Bone* bone : walker->getArmature()->getBones()) EXPECT_EQ(bone->getDisplay()->getGLProgram(), program.get());
}

TEST_F(ArmatureRenderCompTest, TheComponentFramesItsArmatureExactly)
{
    Armature* armature = walker->getArmature();
    EXPECT_EQ(walker->getParent(), entity);
    EXPECT_EQ(armature->getParent(), walker);
    const Size size = armature->getContentSize();
    ASSERT_GT(size.width, 0.0f);
    EXPECT_EQ(walker->getContentSize(), size);

    // Anchored at the bottom centre by the record: the setup pose's pictures
    // stand on the position, centred on it, at the component's scale.
    walker->setPosition(100, 40);
    walker->setScale(2.0f);
    const Rect box = walker->getBoundingBox();
    EXPECT_NEAR(box.origin.x, 100 - size.width, 1e-3);
    EXPECT_NEAR(box.origin.y, 40, 1e-3);
    EXPECT_NEAR(box.size.width, 2 * size.width, 1e-3);
    EXPECT_NEAR(box.size.height, 2 * size.height, 1e-3);
}

} // namespace
} // namespace pw::test
