// Elevator shafts: a raft launched every interval rides the shaft's height
// once, up or down by the spawn point, and leaves; a shaft with a switch
// launches only while it is on; the rides in flight come back from a save; a
// shaft that cannot work is logged and launches nothing.
#include "components/elevator/ElevatorComp.h"

#include <gtest/gtest.h>

#include "components/elevator/ElevatorComponents.h"
#include "components/switch/SwitchComp.h"
#include "components/switch/SwitchComponents.h"
#include "engine/base/Log.h"
#include "framework/MessageId.h"
#include "physics/RaftComponents.h"
#include "src/components/MovingTestSupport.h"
#include "world/SwitchStateNews.h"
#include "world/WorldMessages.h"

namespace pw::test {
namespace {

class ElevatorCompTest : public MovingTest {
protected:
    void SetUp() override
    {
        MovingTest::SetUp();
        registerSwitchComponents();
        registerRaftComponents();
        registerElevatorComponents();
    }

    // A shaft two wide and four high standing on the ground at column 6.
    Trigger* makeShaft(VariantMap properties = {})
    {
        return place("elevator", 6, 1, 2.0f, 4.0f, std::move(properties));
    }

    static ElevatorComp* shaftOf(Unit* unit) { return unit ? unit->getComp<ElevatorComp>() : nullptr; }
};

TEST_F(ElevatorCompTest, ARaftLeavesEveryIntervalRidesTheShaftOnceAndIsGone)
{
    struct Case {
        const char* origin;
        int row;
        float startY;
        float direction;
    };
    // The spawn point as shares of the shaft: from its foot up, from its middle
    // or its top down (the ride runs the shaft's height whatever its start).
    const std::vector<Case> cases = {
        {"{0,0}", 1, 64.0f, 1.0f}, {"{0,0.5}", 5, 448.0f, -1.0f}, {"{0,1}", 5, 576.0f, -1.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.origin);
        restart();
        buildMovingWorlds(openRows(10));
        ElevatorComp* shaft =
            shaftOf(place("elevator", 6, c.row, 2.0f, 4.0f, props({{"spawnOrigin", VariantValue(c.origin)}})));
        ASSERT_NE(shaft, nullptr);
        frames(120);
        EXPECT_TRUE(shaft->getRides().empty()) << "the first raft waits out the interval";
        frames(2);
        ASSERT_EQ(shaft->getRides().size(), 1u);
        RaftComp* ride = shaft->getRides().front();
        EXPECT_FLOAT_EQ(ride->getDirection().y, c.direction);
        EXPECT_FLOAT_EQ(ride->getMaxMoveLength(), 256.0f);
        EXPECT_FALSE(ride->getOwner()->isRecoverable());
        // The ride's centre leaves from the spawn point (its foot half a raft lower).
        EXPECT_NEAR(ride->getOwner()->getPosition().y, c.startY - 16.0f + c.direction * 128.0f / 60.0f, 2.5f);
        // 256 points at 128 a second, then it leaves with the next frame, as
        // the next one sets off.
        const int first = ride->getOwner()->getEntityID();
        frames(100);
        EXPECT_NEAR(ride->getCurrMoveLength(), 128.0f / 60.0f * 101.0f, 3.0f);
        frames(25);
        EXPECT_EQ(GameEntity::getEntityByID(first), nullptr) << "the first ride is over";
        ASSERT_EQ(shaft->getRides().size(), 1u);
        EXPECT_NE(shaft->getRides().front()->getOwner()->getEntityID(), first);
    }
}

TEST_F(ElevatorCompTest, ASwitchedShaftLaunchesOnlyWhileItsSwitchIsOn)
{
    buildMovingWorlds(openRows(10));
    Unit* leverUnit = place("my_switch", 2, 1, 1.0f, 0.5f, props({{"switchID", VariantValue(5)}}));
    auto* lever = leverUnit->getComp<SwitchComp>();
    ASSERT_NE(lever, nullptr);
    ElevatorComp* shaft = shaftOf(makeShaft(props({{"switchID", VariantValue(5)}})));
    ASSERT_NE(shaft, nullptr);
    frames(300);
    EXPECT_TRUE(shaft->getRides().empty());
    lever->changeState(SwitchComp::State::On);
    frames(3);
    EXPECT_EQ(shaft->getRides().size(), 1u) << "switched on, the first raft leaves at once";
    lever->changeState(SwitchComp::State::Off);
    frames(300);
    EXPECT_TRUE(shaft->getRides().empty()) << "switched off: the ride ends and no other leaves";
}

TEST_F(ElevatorCompTest, ASaveKeepsTheRidesInFlightAndTheClock)
{
    buildMovingWorlds(openRows(10));
    Trigger* unit = makeShaft();
    frames(122 + 60);
    ElevatorComp* shaft = shaftOf(unit);
    ASSERT_EQ(shaft->getRides().size(), 1u);
    const float length = shaft->getRides().front()->getCurrMoveLength();
    const float timer = shaft->getTriggerTimer();
    LoadStageData stage{0};
    Universe::getInstance()->postMessage(MessageId::SaveLoadPhase, &stage);
    const VariantMap saved = unit->getData()->getDynamicDataCopy();

    // The level rebuilt from the save: the rides are not in it, the shaft
    // brings them back.
    for (RaftComp* ride : shaft->getRides()) ride->getOwner()->removeFromParent();
    unit->removeFromParent();
    auto* again = dynamic_cast<Trigger*>(black->getUnitLayer()->createTrigger(saved));
    ReleasePool::getInstance().clear();
    ElevatorComp* restored = shaftOf(again);
    ASSERT_NE(restored, nullptr);
    ASSERT_EQ(again->getData()->getFloatArray(ElevatorComp::kRecoverRides).size(), 1u);
    frames(1);
    ASSERT_EQ(restored->getRides().size(), 1u);
    EXPECT_NEAR(restored->getRides().front()->getCurrMoveLength(), length, 0.01f);
    EXPECT_NEAR(restored->getTriggerTimer(), timer + 1.0f / 60.0f, 0.001f);
}

TEST_F(ElevatorCompTest, AShaftThatCannotWorkIsLoggedAndLaunchesNothing)
{
    struct Case {
        const char* what;
        VariantMap properties;
        float rows;
        const char* logged;
    };
    const std::vector<Case> cases = {
        {"no speed", props({{"speed", VariantValue(0)}}), 4.0f, "\"speed\" is not above 0"},
        {"no interval", props({{"triggerInterval", VariantValue(-1)}}), 4.0f, "\"triggerInterval\" is not above 0"},
        {"no height", {}, 0.0f, "no size"},
        {"out of the map", props({{"spawnOrigin", VariantValue("{0,3}")}}), 4.0f, "leaves the map"},
        {"a missing switch", props({{"switchID", VariantValue(8)}}), 4.0f, "switch 8, which the level does not have"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        restart();
        SwitchStateNewsReader::install(nullptr, [](int switchID) { return switchID != 8; });
        buildMovingWorlds(openRows(10));
        Trigger* unit = place("elevator", 6, 1, 2.0f, c.rows, c.properties);
        const LogLevel level = getLogLevel();
        setLogLevel(LogLevel::Warning);
        testing::internal::CaptureStderr();
        frames(300);
        const std::string err = testing::internal::GetCapturedStderr();
        setLogLevel(level);
        EXPECT_NE(err.find("elevator \"elevator\" at ("), std::string::npos) << err;
        EXPECT_NE(err.find(c.logged), std::string::npos) << err;
        EXPECT_TRUE(shaftOf(unit)->getIsInert());
        EXPECT_TRUE(shaftOf(unit)->getRides().empty());
    }
}

} // namespace
} // namespace pw::test
