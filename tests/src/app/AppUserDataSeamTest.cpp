// Saves that keep failing are told on the screen the player is looking at:
// one notice, whatever the number of failures, gone after a few seconds.
#include <gtest/gtest.h>

#include "app/AppUserDataSeam.h"
#include "engine/base/ReleasePool.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/ui/Label.h"

namespace pw {
namespace {

TEST(AppUserDataSeamTest, ANoticeShowsOnTheRunningSceneForAFewSeconds)
{
    Director* director = Director::getInstance();
    Scene* scene = Scene::create();
    director->runWithScene(scene);
    director->mainLoop(1.0f / 60.0f);

    AppUserDataSeam seam;
    seam.tellSavesFailing("/data/palewayfare.data");
    seam.tellSavesFailing("/data/palewayfare.data");
    Node* notice = scene->getChildByName(AppUserDataSeam::kNoticeName);
    ASSERT_NE(notice, nullptr);
    ASSERT_EQ(notice->getChildrenCount(), 1u);
    auto* line = dynamic_cast<Label*>(notice->getChildren().front());
    ASSERT_NE(line, nullptr);
    EXPECT_FALSE(line->getString().empty());
    std::size_t notices = 0;
    for (Node* child : scene->getChildren()) notices += child->getName() == AppUserDataSeam::kNoticeName ? 1 : 0;
    EXPECT_EQ(notices, 1u);

    for (int frame = 0; frame < static_cast<int>((AppUserDataSeam::kNoticeSeconds + 1.0f) * 60.0f); ++frame) {
        director->mainLoop(1.0f / 60.0f);
    }
    EXPECT_EQ(scene->getChildByName(AppUserDataSeam::kNoticeName), nullptr);
    director->reset();
    ReleasePool::getInstance().clear();
}

} // namespace
} // namespace pw
