// The pieces overlay: every level counts its two pieces, the first one too;
// outside a level there is no piece counter (a total of one); a collected
// piece shows the overlay for 0.1 s in, 5 s held and 1 s out.
#include "ui/PiecesProgress.h"

#include <gtest/gtest.h>

#include <string>

#include "data/ChapterLevelManager.h"
#include "engine/core/Director.h"
#include "src/world/LevelFixture.h"

namespace pw {
namespace {

using PiecesProgressTest = test::LevelFixture;

bool isShown(Node* parent, const std::string& name)
{
    Node* child = parent ? parent->getChildByName(name) : nullptr;
    return child && child->isVisible();
}

TEST_F(PiecesProgressTest, EveryLevelCountsItsTwoPieces)
{
    struct Case {
        const char* name;
        int level; // 0: no level running
        bool counter;
        int total;
    };
    for (const Case c : {Case{"no level", 0, false, 1}, Case{"first level", 1, true, 2},
                         Case{"second level", 2, true, 2}}) {
        SCOPED_TRACE(c.name);
        PiecesProgress* overlay = nullptr;
        if (c.level == 0) {
            overlay = PiecesProgress::create();
        } else {
            ChapterLevelManager::getInstance().setCurrentChapterLevel(1, c.level);
            if (scene) Universe::getInstance()->initialize(scene, GameMode::Normal);
            else startLevel();
            overlay = Universe::getInstance()->getPiecesProgress();
        }
        ASSERT_NE(overlay, nullptr);
        Node* piece = overlay->getPieceNode();
        ASSERT_NE(piece, nullptr);
        EXPECT_EQ(piece->isVisible(), c.counter);
        EXPECT_EQ(overlay->getTotal(), c.total);
        EXPECT_EQ(isShown(piece, "sum1"), c.total == 1);
        EXPECT_EQ(isShown(piece, "sum2"), c.total == 2);
        EXPECT_TRUE(isShown(overlay->getCsbNode(), "coin"));
        EXPECT_FALSE(isShown(overlay->getCsbNode(), "energy"));
        if (c.level != 0) {
            // Hanging from the top of the screen, in the level's UI layer.
            EXPECT_EQ(overlay->getParent(), Universe::getInstance()->getUILayer());
            EXPECT_EQ(overlay->getPositionY(), Director::getInstance()->getVisibleSize().height);
            Universe::getInstance()->finalize();
        }
    }
}

TEST_F(PiecesProgressTest, ACollectedPieceShowsTheOverlayForAboutSixSeconds)
{
    Universe* universe = startLevel();
    PiecesProgress* overlay = universe->getPiecesProgress();
    ASSERT_NE(overlay, nullptr);
    step(60 * 7); // the first level's own opening flash is over
    ASSERT_EQ(overlay->getOpacity(), 0);

    // The first level's first piece: one of its two.
    universe->pickPieces(1);
    Node* piece = overlay->getPieceNode();
    EXPECT_TRUE(piece->isVisible());
    EXPECT_TRUE(isShown(piece, "num1"));
    EXPECT_FALSE(isShown(piece, "num0"));
    EXPECT_TRUE(isShown(piece, "sum2"));

    step(7);
    EXPECT_EQ(overlay->getOpacity(), 255); // in after 0.1 s
    step(60 * 5 - 12);
    EXPECT_EQ(overlay->getOpacity(), 255); // held until 5.1 s
    step(30);
    EXPECT_GT(overlay->getOpacity(), 0);
    EXPECT_LT(overlay->getOpacity(), 255);
    step(45);
    EXPECT_EQ(overlay->getOpacity(), 0); // out after 6.1 s
}

} // namespace
} // namespace pw
