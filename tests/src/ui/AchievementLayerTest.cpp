// The achievements screen: the pieces' wedges where the levels' pieces go, a
// page beyond the last chapter being the overview, an unfinished chapter's
// page with its way on locked, and the pan after a level that shows the
// chapter's picture when the chapter is complete and ends on any key.
#include "ui/AchievementLayer.h"

#include <gtest/gtest.h>

#include <string>

#include "input/ButtonController.h"
#include "src/ui/UITestFixture.h"
#include "ui/SelectionController.h"

namespace pw {
namespace {

class AchievementLayerTest : public test::UITestFixture {
protected:
    UserDataManager& user = UserDataManager::getInstance();

    void findAllPieces(int chapter)
    {
        for (int level = 1; level <= 8; ++level) user.setPieces(chapter, level, 3);
    }

    AchievementLayer* open(int chapter)
    {
        // The first chapter page ever explains the pieces in a dialog of its own.
        user.setPieceGuide(true);
        UIManager::getInstance().showAchievement(chapter);
        step(60); // every flip of the pieces is over
        auto screens = onScene<AchievementLayer>();
        return screens.empty() ? nullptr : screens.back();
    }
};

TEST_F(AchievementLayerTest, EachLevelsPieceCoversItsOwnWedgeOfThePlate)
{
    AchievementLayer* screen = open(0);
    ASSERT_NE(screen, nullptr);
    // Eight levels: level 1's wedge is the first eighth clockwise from the top.
    const struct {
        int level;
        bool in;
        float rotation;
    } cases[] = {{1, true, -45.0f}, {1, false, 0.0f}, {8, true, 270.0f}, {8, false, 315.0f}};
    for (const auto& c : cases) {
        Node* piece = screen->addPiece(1, c.level, c.in);
        ASSERT_NE(piece, nullptr);
        EXPECT_FLOAT_EQ(piece->getRotation(), c.rotation) << "level " << c.level << (c.in ? " in" : " out");
    }
}

TEST_F(AchievementLayerTest, PagesBeyondTheChaptersAreTheOverviewAndUnfinishedOnesLockTheWayOn)
{
    AchievementLayer* screen = open(1);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->getShownChapter(), 1);
    Node* pageDown = screen->getCsbNode()->getChildByName("chapter")->getChildByName("pagedown");
    EXPECT_FALSE(ButtonController::getButtonControllerAtNode(pageDown)->getEnable());
    EXPECT_TRUE(pageDown->getChildByName("lock")->isVisible());
    // Page down from an unfinished chapter goes back to the overview.
    pad(ControllerKey::PageDown);
    step(60);
    EXPECT_EQ(screen->getShownChapter(), 0);
    screen->changeChapterTo(screen->getChapterCount() + 1);
    step(60);
    EXPECT_EQ(screen->getShownChapter(), 0);

    // A finished chapter's page opens the way on and lights its picture.
    findAllPieces(1);
    screen->changeChapterTo(1);
    step(200);
    EXPECT_TRUE(ButtonController::getButtonControllerAtNode(pageDown)->getEnable());
    EXPECT_FALSE(pageDown->getChildByName("lock")->isVisible());
    EXPECT_TRUE(screen->getCsbNode()->getChildByName("chapter")->getChildByName("light")->isVisible());
}

TEST_F(AchievementLayerTest, TheOverviewsFocusOpensAChapterAndBLeaves)
{
    user.setCheckPoint(9); // chapter 2 reached
    AchievementLayer* screen = open(0);
    ASSERT_NE(screen, nullptr);
    ASSERT_NE(screen->getMainFocus(), nullptr);
    // Chapters 1 and 2, then the share button.
    EXPECT_EQ(screen->getMainFocus()->getSelectionCount(), 3);
    pad(ControllerKey::Right);
    pad(ControllerKey::A);
    step(60);
    EXPECT_EQ(screen->getShownChapter(), 2);
    pad(ControllerKey::B);
    step(2);
    EXPECT_TRUE(onScene<AchievementLayer>().empty());
}

TEST_F(AchievementLayerTest, ThePanOfAChapterJustFinishedShowsItsPictureThenEndsOnAKey)
{
    // The chapter's picture stands for its own time: 10 s, 15 s for chapter 3.
    const struct {
        int chapter;
        int seconds;
    } cases[] = {{1, 10}, {3, 15}};
    for (const auto& c : cases) {
        SCOPED_TRACE("chapter " + std::to_string(c.chapter));
        findAllPieces(c.chapter);
        int finished = 0;
        UIManager::getInstance().showAchievementPan(c.chapter, 8, [&finished] { ++finished; });
        step();
        ASSERT_EQ(onScene<AchievementLayer>().size(), 1u);
        auto pictures = [this] {
            int count = 0;
            for (Node* child : scene->getChildren()) count += dynamic_cast<AchievementLayer*>(child) ? 0 : 1;
            return count;
        };
        // The piece arrives (about 4 s), then the chapter's picture.
        step(60 * 6);
        EXPECT_EQ(finished, 0);
        const int shown = pictures();
        EXPECT_GE(shown, 1) << "no chapter picture";
        // A key just before its time is up changes nothing.
        step(60 * (c.seconds - 3));
        pad(ControllerKey::B);
        step(70); // a closing viewer would be gone by now
        EXPECT_EQ(finished, 0);
        EXPECT_EQ(pictures(), shown) << "the picture went before its time";
        // Then any key ends the wait at once, and only once. The picture's
        // viewer, on top, takes the first key; the pan the next.
        step(92);
        pad(ControllerKey::B);
        step(90);
        pad(ControllerKey::A);
        step();
        EXPECT_EQ(finished, 1);
        pad(ControllerKey::A);
        step(60 * 6);
        EXPECT_EQ(finished, 1);
        for (AchievementLayer* screen : onScene<AchievementLayer>()) screen->removeSelf();
        step(2);
    }
}

} // namespace
} // namespace pw
