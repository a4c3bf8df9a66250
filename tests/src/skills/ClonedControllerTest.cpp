// The clone in section 3-1-1: the key refused until the clone item is taken
// and while the hero jumps; the swap to the clone beyond the wall, who stands
// in the white world, turning the worlds without counting a flip, and back; a
// swap that needs a turn refused as a whole while a flip lock is held.
#include "skills/ClonedController.h"

#include <gtest/gtest.h>

#include <vector>

#include "framework/GameMessage.h"
#include "persistence/UserDataManager.h"
#include "skills/SkillMessages.h"
#include "src/skills/SkillTestSupport.h"
#include "world/World.h"

namespace pw::test {
namespace {

// 3-1-1: the clone item stands on column 6; the wall on 12 stops her at 11.
constexpr float kPastTheItem = 560.0f;

class ClonedControllerTest : public SkillLevelTest {
protected:
    void SetUp() override
    {
        SkillLevelTest::SetUp();
        Universe::getInstance()->subscribeMessage(this, MessageId::CloneToggled, [this](GameMessage* message) {
            flags.push_back(message->getData<CloneToggledData>()->cloneFlag);
        });
    }

    void TearDown() override
    {
        Universe::getInstance()->unsubscribeAllMessages(this);
        SkillLevelTest::TearDown();
    }

    std::vector<bool> flags;
};

TEST_F(ClonedControllerTest, TheKeyIsRefusedBeforeTheItemAndWhileSheJumps)
{
    Universe* universe = enter(3, 1);
    Hero* first = hero();
    ASSERT_NE(first, nullptr);
    ASSERT_EQ(universe->getBlackWorld()->getUnitLayer()->getHeroes().size(), 2u);
    universe->onCloneKey();
    EXPECT_EQ(hero(), first);
    EXPECT_EQ(cuesShowing(), 1);

    walkTo(kPastTheItem);
    ASSERT_TRUE(Hero::s_skillCloned);
    first->controlJump();
    step(3);
    ASSERT_EQ(first->getCurrentState(), static_cast<int>(CharacterState::Jump));
    universe->onCloneKey();
    EXPECT_EQ(hero(), first);
    EXPECT_FALSE(skills()->isCloned());
    EXPECT_EQ(UserDataManager::getInstance().getClonedTimes(3), 0);
    EXPECT_EQ(soundCount("cloned"), 0u);
    EXPECT_EQ(soundCount(refusalcue::kSound), 2u);
    EXPECT_TRUE(flags.empty());
}

TEST_F(ClonedControllerTest, SwappingToTheCloneInTheOtherWorldTurnsTheWorldsButCountsNoFlip)
{
    Universe* universe = enter(3, 1);
    Hero* first = hero();
    walkTo(kPastTheItem);
    UserDataManager& user = UserDataManager::getInstance();
    const int flips = user.getFlipTimes(3);

    universe->onCloneKey();
    step(90);
    Hero* clone = hero();
    ASSERT_NE(clone, first);
    EXPECT_EQ(universe->getCurrentWorldType(), WorldType::White);
    EXPECT_TRUE(clone->isVisible());
    EXPECT_EQ(universe->getFlipCount(), 1);
    EXPECT_EQ(user.getFlipTimes(3), flips);
    EXPECT_EQ(user.getClonedTimes(3), 1);
    EXPECT_EQ(user.getRecordDataString(3, 7), "1");
    EXPECT_EQ(soundCount("cloned"), 1u);
    EXPECT_TRUE(skills()->isCloned());
    EXPECT_TRUE(universe->getUniverseData().at("isCloned").asBool());

    // And back: the hero stands where she was, in the black world.
    universe->onCloneKey();
    step(90);
    EXPECT_EQ(hero(), first);
    EXPECT_EQ(universe->getCurrentWorldType(), WorldType::Black);
    EXPECT_EQ(user.getFlipTimes(3), flips);
    EXPECT_EQ(user.getClonedTimes(3), 2);
    EXPECT_FALSE(skills()->isCloned());
    EXPECT_EQ(flags, (std::vector<bool>{false, true}));
}

TEST_F(ClonedControllerTest, ASwapThatNeedsATurnIsRefusedWholeWhileAFlipLockIsHeld)
{
    Universe* universe = enter(3, 1);
    Hero* first = hero();
    walkTo(kPastTheItem);
    // A box falling somewhere holds the lock.
    universe->retainFlipRef(first);
    universe->onCloneKey();
    EXPECT_EQ(cuesShowing(), 1);
    step(90);
    EXPECT_EQ(hero(), first);
    EXPECT_EQ(universe->getFlipCount(), 0);
    EXPECT_EQ(UserDataManager::getInstance().getClonedTimes(3), 0);
    EXPECT_FALSE(skills()->isCloned());
    universe->releaseFlipRef(first);
    universe->onCloneKey();
    EXPECT_TRUE(skills()->isCloned());
}

} // namespace
} // namespace pw::test
