// Rafts: the track read in blocks, the reversals at its ends, running with a
// switch, carrying who stands on it (and nobody else), the flip held while she
// rides, the place and state a level save keeps, and records that cannot make
// a raft.
#include "physics/RaftComp.h"

#include <gtest/gtest.h>

#include "components/switch/SwitchComp.h"
#include "components/switch/SwitchComponents.h"
#include "engine/base/Log.h"
#include "framework/MessageId.h"
#include "src/components/MovingTestSupport.h"
#include "world/SwitchStateNews.h"
#include "world/WorldMessages.h"

namespace pw::test {
namespace {

// Adds levers and the save message to the moving-object fixture. Tests build the worlds, make
// levers and then the raft, and step time with frames(); the expected distances work out at 60
// frames a second and 64 units a block.
class RaftCompTest : public MovingTest {
protected:
    void SetUp() override
    {
        // The base set-up runs first; the switch components are registered on top of it, before a
        // test builds its worlds.
        MovingTest::SetUp();
        registerSwitchComponents();
    }

    // A lever of that id on a plain unit, driven by hand.
    SwitchComp* makeLever(int switchID)
    {
        Unit* unit = Unit::create(EntityType::Trigger);
        // The lever's unit joins no layer here, so this reference is what keeps it, and the raw
        // SwitchComp pointer handed back, alive until the fixture goes.
        _levers.emplace_back(unit);
        VariantMap record;
        record["switchID"] = VariantValue(switchID);
        // The record has to be in place before the next line, because the SwitchComp is created
        // from the unit's own data.
        unit->setData(GameData::create(record));
        auto* lever = SwitchComp::create(unit->getData());
        unit->addComp(lever);
        return lever;
    }

    static void postSavePhase(int phase)
    {
        // The message carries the address of a local, so a handler may read the stage only while
        // postMessage runs and must not keep the pointer.
        LoadStageData stage{phase};
        Universe::getInstance()->postMessage(MessageId::SaveLoadPhase, &stage);
    }

    std::vector<RefPtr<Unit>> _levers;
};

TEST_F(RaftCompTest, RunsItsTrackInBlocksAndTurnsAtBothEnds)
{
    buildMovingWorlds(openRows(8));
    Trigger* unit = makeRaft(2, 3, props({{"moveLength", VariantValue(4)}, {"currLength", VariantValue(0.5f)},
                                          {"moveSpeed", VariantValue(2.5f)}, {"direction", VariantValue("right")}}));
    RaftComp* raft = raftOf(unit);
    ASSERT_NE(raft, nullptr);
    int reversals = 0;
    raft->setOnChangedDirectionCallback([&](RaftComp*) { ++reversals; });
    // The map object marks the track's start; half of 4 blocks along it.
    EXPECT_FLOAT_EQ(raft->getOriginalPos().x, 3 * kBlock);
    // currLength is a fraction of the track here: 0.5 of 4 blocks is 128 of 256 units. Speed is in
    // blocks a second, so 2.5 becomes 160 units.
    EXPECT_FLOAT_EQ(unit->getPosition().x, 3 * kBlock + 128.0f);
    EXPECT_FLOAT_EQ(raft->getMaxMoveLength(), 256.0f);
    EXPECT_FLOAT_EQ(raft->getCurrMoveSpeed(), 160.0f);
    EXPECT_EQ(raft->getState(), RaftState::Moving) << "a raft without a switch runs at once";
    ASSERT_EQ(black->getRaftSystem()->getRafts().size(), 1u);

    // Half a second at 160 units a second is 80, which takes the raft from 128 to 208 along its
    // track.
    frames(30);
    EXPECT_NEAR(unit->getPosition().x, 3 * kBlock + 208.0f, 0.5f);
    // Past the far end by at most a frame's travel, and back.
    float furthest = 0.0f;
    // One frame at a time, so that the peak is seen. The last 48 units to the far end take 18
    // frames; the other 72 bring the raft back 192, to about 64 from the start, hence one
    // reversal.
    for (int i = 0; i < 90; ++i) {
        frames(1);
        furthest = std::max(furthest, unit->getPosition().x);
    }
    EXPECT_EQ(reversals, 1);
    // The turn may come a frame late, so the bound allows one frame's travel, 160 / 60 or about
    // 2.67 units, plus a little for float rounding.
    EXPECT_LE(furthest, 3 * kBlock + 256.0f + 160.0f / 60.0f + 0.01f);
    EXPECT_LT(raft->getCurrMoveSpeed(), 0.0f);
    // About 64 units are left to the start, or 24 frames; the rest of this second runs forwards
    // again, so the speed ends positive.
    frames(60);
    EXPECT_EQ(reversals, 2) << "and once more at the start";
    EXPECT_GT(raft->getCurrMoveSpeed(), 0.0f);
    raft->forceChangeDirection(true);
    EXPECT_FLOAT_EQ(raft->getCurrMoveSpeed(), -160.0f);
    EXPECT_EQ(reversals, 2) << "a forced turn runs no callback";
}

TEST_F(RaftCompTest, ASwitchOfItsIdRunsAndHaltsItWhereItIs)
{
    buildMovingWorlds(openRows(8));
    SwitchComp* own = makeLever(3);
    SwitchComp* other = makeLever(4);
    Trigger* unit = makeRaft(2, 3, props({{"moveLength", VariantValue(6)}, {"currLength", VariantValue(0)},
                                          {"direction", VariantValue("right")}, {"switchID", VariantValue(3)}}));
    RaftComp* raft = raftOf(unit);
    ASSERT_NE(raft, nullptr);
    const float start = unit->getPosition().x;
    frames(30);
    EXPECT_FLOAT_EQ(unit->getPosition().x, start) << "halted until its switch turns on";
    // The raft waits on id 3 and this lever has id 4, so turning it on must leave the raft where
    // it is.
    other->changeState(SwitchComp::State::On);
    frames(30);
    EXPECT_FLOAT_EQ(unit->getPosition().x, start) << "another id changes nothing";

    own->changeState(SwitchComp::State::On);
    frames(30);
    const float halted = unit->getPosition().x;
    // No moveSpeed was given; 64 units in 30 frames shows a default of 2 blocks, or 128 units, a
    // second.
    EXPECT_NEAR(halted, start + 64.0f, 1.0f);
    EXPECT_EQ(raft->getState(), RaftState::Moving);
    own->changeState(SwitchComp::State::Off);
    frames(30);
    EXPECT_FLOAT_EQ(unit->getPosition().x, halted);
    own->changeState(SwitchComp::State::On);
    frames(30);
    EXPECT_NEAR(unit->getPosition().x, halted + 64.0f, 1.0f) << "it goes on from where it halted";
}

TEST_F(RaftCompTest, StandingOnItIsOnItsTopOrUndersideWithinItsWidth)
{
    buildMovingWorlds(openRows(8));
    // 128 x 32, lying on row 3: its top at 224, its underside at 192.
    Trigger* unit = makeRaft(2, 3, props({{"moveLength", VariantValue(3)}, {"currLength", VariantValue(0)}}));
    RaftComp* raft = raftOf(unit);
    ASSERT_NE(raft, nullptr);
    // Halted, so that the middle and the box edges measured below hold for every case.
    raft->stop();
    const float middle = unit->getPosition().x;
    ASSERT_FLOAT_EQ(unit->getCollideBox().getMaxY(), 224.0f);
    ASSERT_FLOAT_EQ(unit->getCollideBox().getMinY(), 192.0f);
    ASSERT_FLOAT_EQ(unit->getCollideSize().width, 128.0f);
    struct Case {
        const char* what;
        float dx;
        float feet;
        bool on;
    };
    // The limit sideways is 0.48 of the width, 61.44 of 128 units from the middle: 60 is on, 61.5
    // is off. Upright, the feet may be slightly inside the top, as 220 is against 224. Only the
    // feet count: a head at 192 with feet at 100 is not standing, while feet at 192 are.
    const std::vector<Case> cases = {
        {"on its top", 0.0f, 224.0f, true},
        {"near its end", 60.0f, 224.0f, true},
        {"0.48 of its width out", 61.5f, 224.0f, false},
        {"landing, a little into it", -20.0f, 220.0f, true},
        {"under it, her head against it", 0.0f, 192.0f - 92.0f, false},
        {"upside down on its underside", 10.0f, 192.0f, true},
        {"beside it, level with it", 100.0f, 200.0f, false},
    };
    for (const Case& c : cases) {
        RefPtr<Unit> other(Unit::create(EntityType::Character));
        other->setCollideSize(Size{40.0f, 92.0f});
        other->setPosition(Vec2{middle + c.dx, c.feet});
        EXPECT_EQ(raft->isUnitStandOn(other.get()), c.on) << c.what;
    }
}

TEST_F(RaftCompTest, CarriesTheHeroStandingOnItAndHoldsTheFlipMeanwhile)
{
    buildMovingWorlds(openRows(8));
    Trigger* unit = makeRaft(2, 3, props({{"moveLength", VariantValue(3)}, {"currLength", VariantValue(0)},
                                          {"direction", VariantValue("right")}, {"moveSpeed", VariantValue(1)}}));
    RaftComp* raft = raftOf(unit);
    ASSERT_NE(raft, nullptr);
    raft->stop();
    Hero* hero = makeHero(black, Vec2{unit->getPosition().x, 224.0f});
    ASSERT_NE(hero, nullptr);
    // Lets her settle on the halted raft first, so that the distance measured later comes from the
    // ride alone.
    frames(20);
    ASSERT_NEAR(hero->getPosition().y, 224.0f, 2.0f) << "she stands on the raft";
    const float before = hero->getPosition().x;
    raft->move();
    frames(30);
    // One block a second for 30 frames is 32 units, and she must have moved just as far as the
    // raft.
    EXPECT_NEAR(hero->getPosition().x - before, 32.0f, 1.0f);
    EXPECT_NEAR(hero->getPosition().y, 224.0f, 2.0f);
    EXPECT_FALSE(Universe::getInstance()->checkFlipRef()) << "no flip while she rides";
    raft->stop();
    // No frame runs between stop() and this check, so the hold has to be released by stop()
    // itself. After move() it is taken again within the next two frames.
    EXPECT_TRUE(Universe::getInstance()->checkFlipRef()) << "a halted raft gives the flip back";
    raft->move();
    frames(2);
    EXPECT_FALSE(Universe::getInstance()->checkFlipRef());
    // The raft is removed while it still holds the flip; leaving must release it, or the flip
    // would stay blocked with no raft to give it back.
    unit->removeFromParent();
    EXPECT_TRUE(Universe::getInstance()->checkFlipRef()) << "nor does a raft that leaves keep it";
}

TEST_F(RaftCompTest, ASaveKeepsItsPlaceDirectionAndRunning)
{
    buildMovingWorlds(openRows(8));
    SwitchComp* lever = makeLever(2);
    const VariantMap track = props({{"moveLength", VariantValue(4)}, {"currLength", VariantValue(0)},
                                    {"direction", VariantValue("right")}, {"switchID", VariantValue(2)}});
    Trigger* unit = makeRaft(2, 3, track);
    lever->changeState(SwitchComp::State::On);
    // At 128 units a second, 150 frames cover 320 units: 256 to the far end and 64 back, so the
    // saved direction differs from the record's "right".
    frames(150); // past the far end and on the way back
    RaftComp* raft = raftOf(unit);
    ASSERT_LT(raft->getCurrMoveSpeed(), 0.0f);
    postSavePhase(0);
    // Copied, along with the place, before the raft is removed, since neither may be read from the
    // old unit afterwards.
    const VariantMap saved = unit->getData()->getDynamicDataCopy();
    const Vec2 place = unit->getPosition();

    // The level rebuilt from the save: the record as it was written.
    unit->removeFromParent();
    auto* again = dynamic_cast<Trigger*>(black->getUnitLayer()->createTrigger(saved));
    ReleasePool::getInstance().clear();
    RaftComp* restored = raftOf(again);
    ASSERT_NE(restored, nullptr);
    EXPECT_NEAR(again->getPosition().x, place.x, 0.01f);
    EXPECT_FLOAT_EQ(restored->getCurrMoveSpeed(), -128.0f);
    // The lever was left on and is not touched again, so the rebuilt raft must find itself running
    // without a new switch change.
    EXPECT_EQ(restored->getState(), RaftState::Moving);
    frames(10);
    EXPECT_LT(again->getPosition().x, place.x) << "it carries on the way it was going";
}

TEST_F(RaftCompTest, AnUnusableRecordIsLoggedAndTheRaftStaysPut)
{
    struct Case {
        const char* what;
        VariantMap properties;
        const char* logged;
    };
    const std::vector<Case> cases = {
        {"negative speed", props({{"moveLength", VariantValue(3)}, {"moveSpeed", VariantValue(-2)}}), "negative"},
        {"no speed", props({{"moveLength", VariantValue(3)}, {"moveSpeed", VariantValue(0)}}), "no speed"},
        {"no track", props({{"moveLength", VariantValue(0)}}), "not longer than 0"},
        {"off the map", props({{"moveLength", VariantValue(20)}, {"direction", VariantValue("right")}}),
         "leaves the map"},
        {"no size", props({{"moveLength", VariantValue(3)}, {"width", VariantValue(0)}, {"height", VariantValue(0)}}),
         "no size"},
        {"a missing switch", props({{"moveLength", VariantValue(3)}, {"switchID", VariantValue(9)}}),
         "switch 9, which the level does not have"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each record gets a fresh start, with the switch components registered again before its
        // worlds are built.
        restart();
        registerSwitchComponents();
        // The level's registry as a running level answers it: no switch 9.
        SwitchStateNewsReader::install(nullptr, [](int switchID) { return switchID != 9; });
        buildMovingWorlds(openRows(8));
        Trigger* unit = makeRaft(2, 3, c.properties);
        // A bad record still yields a component; it is made inert rather than left out.
        ASSERT_NE(raftOf(unit), nullptr);
        const Vec2 start = unit->getPosition();
        const LogLevel level = getLogLevel();
        setLogLevel(LogLevel::Warning);
        // Capture begins after the raft is made, so the message has to come while frames run. The
        // log level is set to Warning for that stretch and put back afterwards.
        testing::internal::CaptureStderr();
        frames(30);
        const std::string err = testing::internal::GetCapturedStderr();
        setLogLevel(level);
        // The message must name the raft and its place as well as the reason, so that a level's
        // maker can find the record.
        EXPECT_NE(err.find("raft \"raft\" at ("), std::string::npos) << err;
        EXPECT_NE(err.find(c.logged), std::string::npos) << err;
        EXPECT_TRUE(raftOf(unit)->getIsInert());
        EXPECT_EQ(unit->getPosition(), start);
    }
}

} // namespace
} // namespace pw::test
