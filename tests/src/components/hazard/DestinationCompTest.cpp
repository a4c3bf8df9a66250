// The destination: the hero who reaches it is pulled in and wins, once; a
// danger touched afterwards changes nothing, and the win completes the level.
#include "components/hazard/DestinationComp.h"

#include <gtest/gtest.h>

#include "app/AppSeams.h"
#include "components/hazard/DangerousComp.h"
#include "physics/MessageDataRigidbodyCollide.h"
#include "src/components/hazard/HazardTestSupport.h"

namespace pw::test {
namespace {

// Counts the levels the application controller reports finished.
class FinishCounter final : public ServicesSeam {
public:
    void sdkOnEnter() override {}
    void sdkOnBackground() override {}
    void sdkOnForeground() override {}
    void startLogin() override {}
    void finishLevel(bool success) override { finished += success ? 1 : 0; }
    void failLevel(bool) override {}
    int finished = 0;
};

class DestinationCompTest : public HazardTest {
protected:
    void TearDown() override
    {
        AppController::getInstance()->setServices(nullptr);
        HazardTest::TearDown();
    }
};

TEST_F(DestinationCompTest, TheHeroIsPulledInOnceWinsAndADangerAfterwardsChangesNothing)
{
    FinishCounter services;
    AppController::getInstance()->setServices(&services);
    buildWorlds(kFlat, kEmpty);
    Hero* hero = makeHero(black, Vec2{160, 64});
    Unit* goal = makeTriggerUnit(black, Vec2{352, 96});
    Unit* spikes = makeTriggerUnit(black, Vec2{544, 96});
    ASSERT_TRUE(hero && goal && spikes);
    giveAnimations(hero, {"idle", "move", "jump", "win", "die"});
    goal->getModel()->setScale(0.5f);
    auto* destination = DestinationComp::create();
    goal->addComp(destination);
    spikes->addComp(DangerousComp::create());
    EXPECT_FLOAT_EQ(destination->getOriginScaleX(), 0.5f);
    EXPECT_TRUE(goal->isVisible()); // not the first section of a fresh game

    const int deathsBefore = UserDataManager::getInstance().getCurrentDeadTimes();
    detect(goal, DetectorChangedData::kEntered, hero);
    EXPECT_EQ(stateOf(hero), state(CharacterState::Win));
    EXPECT_TRUE(hero->getLevelEnded());
    EXPECT_TRUE(destination->getIsUsed());

    MessageDataRigidbodyCollide touch;
    touch.entityA = spikes;
    touch.entityB = hero;
    touch.state = MessageDataRigidbodyCollide::State::Begin;
    spikes->postMessage(MessageId::RigidbodyCollide, &touch);
    detect(goal, DetectorChangedData::kLeft, hero);
    detect(goal, DetectorChangedData::kEntered, hero);
    EXPECT_EQ(stateOf(hero), state(CharacterState::Win));
    EXPECT_EQ(UserDataManager::getInstance().getCurrentDeadTimes(), deathsBefore);

    // Pulled to the goal, then the win animation completes the level, once.
    EXPECT_TRUE(framesUntil([&] { return services.finished > 0; }, 180));
    frames(70);
    EXPECT_NEAR(hero->getPositionX(), goal->getPositionX(), 1.0f);
    EXPECT_EQ(services.finished, 1);
    EXPECT_EQ(stateOf(hero), state(CharacterState::Win));
}

} // namespace
} // namespace pw::test
