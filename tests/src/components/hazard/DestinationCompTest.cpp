// The destination: the hero who reaches it is pulled in and wins, once; a
// danger touched afterwards changes nothing, and the win completes the level;
// it turns about its centre, clear of the ground it stands on.
#include "components/hazard/DestinationComp.h"

#include <gtest/gtest.h>

#include <algorithm>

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

TEST_F(DestinationCompTest, TheGoalTurnsAboutItsCentreAndNeverSinksBelowItsFoot)
{
    buildWorlds(kFlat, kEmpty);
    Unit* goal = makeTriggerUnit(black, Vec2{352, 64});
    ASSERT_TRUE(goal);
    // A door twice as high as wide, standing on the unit's foot as the
    // catalogue places it.
    Node* model = goal->getModel();
    model->setContentSize(Size{64, 128});
    model->setAnchorPoint(Vec2{0.5f, 0.0f});
    model->setScale(0.5f);
    const float foot = goal->convertToWorldSpace(Vec2{}).y;
    goal->addComp(DestinationComp::create());
    EXPECT_EQ(model->getAnchorPoint(), (Vec2{0.5f, 0.5f}));
    float lowest = 1e9f;
    for (int frame = 0; frame < 150; ++frame) {
        for (const Vec2 corner : {Vec2{0, 0}, Vec2{64, 0}, Vec2{0, 128}, Vec2{64, 128}}) {
            lowest = std::min(lowest, model->convertToWorldSpace(corner).y);
        }
        frames(1);
    }
    EXPECT_GE(lowest, foot - 0.01f);
    // Not floating far off either: it comes down to within a few points.
    EXPECT_LT(lowest, foot + 8.0f);
}

} // namespace
} // namespace pw::test
