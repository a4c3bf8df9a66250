// The UI manager's pieces that more than one screen uses: the subtitle
// script's timing, the loading spinner that a second start does not double,
// coin counters that follow the balance while they are on screen, the scene
// fade's continuation, and a screenshot without a screen to draw on.
#include <gtest/gtest.h>

#include <json/value.h>

#include "data/ValueHelper.h"
#include "engine/core/Layer.h"
#include "engine/ui/Label.h"
#include "engine/ui/Text.h"
#include "src/ui/UITestFixture.h"
#include "ui/MessageDialog.h"

namespace pw {
namespace {

class UIManagerTest : public test::UITestFixture {
protected:
    UIManager& ui = UIManager::getInstance();

    // The catalogue with one subtitle script of three text lines.
    static void withSubtitle()
    {
        Json::Value root = ValueHelper::convertStringToJson(FileUtils::getInstance().getStringFromFile(
            std::string(PW_SOURCE_DIR) + "/content/data/data.json"));
        Json::Value line;
        line["fileName"] = "cg1_line1";
        line["position"] = "{0.5,0.5}";
        line["anchor"] = "{0.5,0.5}";
        line["delay"] = 1.0;
        line["show"] = 2.0;
        line["duration"] = 0.2;
        line["width"] = 900;
        Json::Value lines(Json::arrayValue);
        for (int i = 0; i < 3; ++i) lines.append(line);
        root["subtitles"]["three"] = lines;
        DataManager::getInstance()->loadFromJson(root);
    }
};

TEST_F(UIManagerTest, SubtitleLinesStartAtTheirDelayAndTheFirstHoldsNoneBack)
{
    withSubtitle();
    ui.showSubtitle("three", scene);
    ASSERT_EQ(scene->getChildrenCount(), 1u);
    Node* container = scene->getChildren().front();
    ASSERT_EQ(container->getChildrenCount(), 3u);
    std::vector<Node*> lines(container->getChildren().begin(), container->getChildren().end());
    // Seconds at which each line is first shown: 1, 1 and 1 + (1 + 0.2 + 2 + 0.2).
    std::vector<float> shownAt(3, -1.0f);
    for (int frame = 1; frame <= 6 * 60; ++frame) {
        step();
        for (std::size_t i = 0; i < lines.size(); ++i) {
            if (shownAt[i] < 0.0f && lines[i]->isVisible()) shownAt[i] = static_cast<float>(frame) / 60.0f;
        }
    }
    EXPECT_NEAR(shownAt[0], 1.0f, 0.05f);
    EXPECT_NEAR(shownAt[1], 1.0f, 0.05f);
    EXPECT_NEAR(shownAt[2], 4.4f, 0.05f);
    // A name the catalogue does not have shows nothing.
    ui.showSubtitle("no such script", scene);
    EXPECT_EQ(scene->getChildrenCount(), 1u);
}

TEST_F(UIManagerTest, OneSpinnerHowOftenLoadingStartsAndNoneAfterTheStop)
{
    ui.startLoading();
    ui.startLoading();
    step();
    int spinners = 0;
    for (Node* child : scene->getChildren()) spinners += child->getName() == UIManager::kLoadingName ? 1 : 0;
    EXPECT_EQ(spinners, 1);
    // Nothing the player does closes it.
    pad(ControllerKey::B);
    step();
    EXPECT_NE(scene->getChildByName(UIManager::kLoadingName), nullptr);
    ui.stopLoading();
    step(2);
    EXPECT_EQ(scene->getChildByName(UIManager::kLoadingName), nullptr);
    EXPECT_EQ(ui.getLoadingDialog(), nullptr);
}

TEST_F(UIManagerTest, CoinCountersFollowTheBalanceWhileOnScreen)
{
    UserDataManager& user = UserDataManager::getInstance();
    user.setCoins(40);
    Text* counter = Text::create("", "", 20.0f);
    ui.setAsCoinsView(counter);
    scene->addChild(counter);
    EXPECT_EQ(counter->getString(), "40");
    // The store tells the counters through its seam; here the game's link is not
    // installed, so the balance reaches them as the link would pass it on.
    user.setCoins(75);
    ui.updateCoinsView(user.getCoins());
    EXPECT_EQ(counter->getString(), "75");
    counter->removeFromParent();
    EXPECT_EQ(ui.getCoinsViewCount(), 0u);
    ui.updateCoinsView(90);
    EXPECT_EQ(counter->getString(), "75") << "a counter off screen is left alone";
}

TEST_F(UIManagerTest, AFadeInCallsOnAfterItsTimeAndTakesItsCoverAway)
{
    bool done = false;
    ui.transitionSceneFadeIn(0.5f, [&done] { done = true; });
    ASSERT_EQ(scene->getChildrenCount(), 1u);
    auto* cover = dynamic_cast<LayerColor*>(scene->getChildren().front());
    ASSERT_NE(cover, nullptr);
    EXPECT_EQ(cover->getOpacity(), 255);
    step(20);
    EXPECT_FALSE(done);
    step(15);
    EXPECT_TRUE(done);
    step();
    EXPECT_EQ(scene->getChildrenCount(), 0u);
}

TEST_F(UIManagerTest, AScreenshotWithoutAScreenSavesNothingAndSaysSo)
{
    // Headless there is nothing to draw on: the handler still hears, with no path.
    bool heard = false;
    std::string where = "unset";
    ui.screenShotAndShare([&](Image* image, const std::string& path) {
        heard = true;
        where = path;
        EXPECT_EQ(image, nullptr);
    });
    EXPECT_TRUE(heard);
    EXPECT_EQ(where, "");
    // Nothing to draw at all calls nothing.
    ui.setShotNodes({}, Vec2{0, 0}, Size{100, 100});
    ui.capture([](Image*) { ADD_FAILURE() << "captured nothing"; });
}

} // namespace
} // namespace pw
