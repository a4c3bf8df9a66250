// The refusal cue in section 1-1-1, whose flip is locked until its item: a
// refused flip key shows one cue over the hero's head and sounds once; a press
// while it shows replaces it; it is gone within its half second, and a level
// that is paused or turning shows none.
#include "ui/RefusalCue.h"

#include <gtest/gtest.h>

#include "src/skills/SkillTestSupport.h"
#include "world/Unit.h"

namespace pw::test {
namespace {

using RefusalCueTest = SkillLevelTest;

TEST_F(RefusalCueTest, ARefusedFlipShowsOneShortCueOverTheHero)
{
    Universe* universe = enter(1, 1);
    Unit* walker = hero();
    ASSERT_NE(walker, nullptr);
    universe->onFlipKey();
    ASSERT_EQ(cuesShowing(), 1);
    EXPECT_EQ(soundCount(refusalcue::kSound), 1u);
    Node* cue = universe->getFrontLayer()->getChildByName(refusalcue::kNodeName);
    const Vec2 head = universe->getFrontLayer()->convertToNodeSpace(
        walker->convertToWorldSpace(Vec2{0.0f, walker->getHeroCollideHeight()}));
    EXPECT_NEAR(cue->getPositionX(), head.x, 1.0f);
    EXPECT_GT(cue->getPositionY(), head.y);
    EXPECT_FLOAT_EQ(cue->getRotation(), 0.0f);

    step(5);
    universe->onFlipKey();
    EXPECT_EQ(cuesShowing(), 1);
    EXPECT_EQ(soundCount(refusalcue::kSound), 2u);
    step(static_cast<int>(refusalcue::kDuration * 60.0f) + 2);
    EXPECT_EQ(cuesShowing(), 0);
}

TEST_F(RefusalCueTest, APausedOrTurningLevelShowsNoCue)
{
    Universe* universe = enter(1, 2);
    // 1-2-1 has the flip open: the first press turns the worlds, a second one
    // during the turn is no refusal.
    universe->onFlipKey();
    ASSERT_TRUE(universe->getFlipping());
    universe->onFlipKey();
    universe->onBlurKey();
    EXPECT_EQ(cuesShowing(), 0);
    step(90);
    universe->pauseGame();
    ASSERT_TRUE(universe->getPaused());
    universe->onCloneKey();
    EXPECT_EQ(cuesShowing(), 0);
    EXPECT_EQ(soundCount(refusalcue::kSound), 0u);
    universe->resumeGame();
    // Chapter 1 has no clone: refused, and shown upright in the white world.
    universe->onCloneKey();
    ASSERT_EQ(cuesShowing(), 1);
    EXPECT_FLOAT_EQ(universe->getFrontLayer()->getChildByName(refusalcue::kNodeName)->getRotation(), 180.0f);
}

} // namespace
} // namespace pw::test
