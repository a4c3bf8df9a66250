// The title screen headless: what it builds, the one move on however many
// inputs arrive together, the opening wait, and pictures that are missing.
#include "app/MainScene.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/armature/ArmatureDataManager.h"
#include "engine/base/Log.h"
#include "engine/base/ReleasePool.h"
#include "engine/core/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/ClippingNode.h"
#include "engine/render/Sprite.h"
#include "input/ControllerEventData.h"
#include "input/ControllerManager.h"
#include "ui/ModalManager.h"

namespace pw {
namespace {

class MainSceneTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        _searchPaths = FileUtils::getInstance().getSearchPaths();
        const std::string content = std::string(PW_SOURCE_DIR) + "/content/";
        FileUtils::getInstance().setSearchPaths({content + "res/", content + "animation/", content});
    }

    void TearDown() override
    {
        Director::getInstance()->reset();
        ReleasePool::getInstance().clear();
        FileUtils::getInstance().setSearchPaths(_searchPaths);
    }

    // Runs a fresh title screen whose leaving only counts.
    MainScene* start()
    {
        MainScene* scene = MainScene::create();
        if (!scene) return nullptr;
        scene->setLeaveHandler([this] { ++leaves; });
        Director::getInstance()->runWithScene(scene);
        Director::getInstance()->mainLoop();
        return scene;
    }

    static void step(int frames)
    {
        for (int i = 0; i < frames; ++i) Director::getInstance()->mainLoop(1.0f / 60.0f);
    }

    static void pressEverything()
    {
        EventDispatcher* events = Director::getInstance()->getEventDispatcher();
        events->dispatchKeyboard(KeyCode::KEY_SPACE, true);
        events->handleTouchesBegin({TouchPoint{1, Vec2{640, 360}}});
        events->handleTouchesEnd({TouchPoint{1, Vec2{640, 360}}});
        ModalManager::getControllerManager()->emitControlEvent(ControllerEventType::Pressed, ControllerKey::A);
    }

    int leaves = 0;

private:
    std::vector<std::string> _searchPaths;
};

TEST_F(MainSceneTest, BuildsItsPicturesAndTheLogoBand)
{
    MainScene* scene = start();
    ASSERT_NE(scene, nullptr);
    ASSERT_NE(scene->getBackground(), nullptr);
    ASSERT_NE(scene->getCover(), nullptr);
    ASSERT_NE(scene->getLogo(), nullptr);
    ASSERT_NE(scene->getClippingView(), nullptr);
    EXPECT_EQ(scene->getLogo()->getParent(), scene->getClippingView());

    // The band spans the full width and leaves a fifth of the height above and below.
    const Size visible = Director::getInstance()->getVisibleSize();
    Node* band = scene->getClippingView()->getStencil();
    ASSERT_NE(band, nullptr);
    EXPECT_FLOAT_EQ(band->getContentSize().width, visible.width);
    EXPECT_FLOAT_EQ(band->getContentSize().height, visible.height * 0.6f);
    EXPECT_FLOAT_EQ(band->getPosition().y, visible.height * 0.2f);
    EXPECT_FLOAT_EQ(scene->getLogo()->getPosition().x, visible.width * 0.5f);

    // The cover fills the screen; the hero figure is left out while no armature exists.
    EXPECT_FLOAT_EQ(scene->getCover()->getContentSize().width * scene->getCover()->getScaleX(), visible.width);
    EXPECT_EQ(scene->getArmature() != nullptr, ArmatureDataManager::getInstance().getArmatureData("hero") != nullptr);
}

TEST_F(MainSceneTest, InputIsIgnoredDuringTheOpeningThenLeavesOnce)
{
    start();
    step(10);
    pressEverything();
    step(60);
    EXPECT_EQ(leaves, 0) << "input in the first half second does nothing";

    MainScene* scene = start();
    step(40);
    ASSERT_TRUE(scene->getIsSkippable());
    // A key, a tap and a pad key in one frame, and later the cover's timer: one move on.
    pressEverything();
    EXPECT_FALSE(scene->getIsSkippable());
    step(60);
    EXPECT_EQ(leaves, 1);
    pressEverything();
    step(200);
    EXPECT_EQ(leaves, 1);
}

TEST_F(MainSceneTest, TheCoverTimerLeavesWithoutInput)
{
    start();
    step(60 * 2);
    EXPECT_EQ(leaves, 0);
    step(60 * 2);
    EXPECT_EQ(leaves, 1);
}

TEST_F(MainSceneTest, MissingPicturesAreLoggedAndTheScreenStillLeaves)
{
    FileUtils::getInstance().setSearchPaths({std::string(PW_SOURCE_DIR) + "/tests/no-such-folder/"});
    // An earlier screen may have registered the hero's armature already.
    ArmatureDataManager::getInstance().clear();
    const LogLevel savedLevel = getLogLevel();
    setLogLevel(LogLevel::Info);
    testing::internal::CaptureStderr();
    MainScene* scene = start();
    const std::string log = testing::internal::GetCapturedStderr();
    setLogLevel(savedLevel);
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->getBackground(), nullptr);
    EXPECT_EQ(scene->getLogo(), nullptr);
    EXPECT_NE(log.find("main_scene/1.jpg"), std::string::npos) << log;
    EXPECT_NE(log.find("hero"), std::string::npos) << log;

    // Without the cover the timer still runs.
    step(60 * 4);
    EXPECT_EQ(leaves, 1);
}

} // namespace
} // namespace pw
