// Timed and world-bound appearance: a schedule block's timetable and its
// refusal to grow back round the hero, a relay of three steps, pictures that
// follow their world over a flip, and a recipe naming an unknown component.
#include <gtest/gtest.h>

#include "components/appearance/AutoHideComp.h"
#include "components/appearance/ScheduleShowComp.h"
#include "components/appearance/SequenceComp.h"
#include "engine/base/Log.h"
#include "physics/MessageDataRigidbodyCollide.h"
#include "src/components/hazard/HazardTestSupport.h"
#include "world/DetectorComp.h"
#include "world/DetectorFilter.h"
#include "world/TriggerComponentSeams.h"
#include "world/WorldMessages.h"

namespace pw::test {
namespace {

// Puts appearance components on hand-made trigger units and checks what becomes of them: the
// picture's visibility and scale, the fixture, the place in the layer. The schedule is stepped by
// hand and told of contacts through touch(), which stands in for the physics, while the relay and
// the flip are set off once and then left to run over frames. The last case reads the log instead
// of a unit. Worlds are built first in each test, because the units are placed into them.
class AppearanceTest : public HazardTest {
protected:
    // The record lives on the stack, so it is valid only while postMessage runs. Neither body has
    // to move for the unit to hear of a contact.
    static void touch(Unit* unit, GameEntity* other, MessageDataRigidbodyCollide::State state)
    {
        MessageDataRigidbodyCollide record;
        record.entityA = unit;
        record.entityB = other;
        record.entityIDB = other->getEntityID();
        record.state = state;
        unit->postMessage(MessageId::RigidbodyCollide, &record);
    }
};

TEST_F(AppearanceTest, AScheduleBlockKeepsItsTimetableAndNeverGrowsBackRoundTheHero)
{
    buildWorlds(kFlat, kEmpty);
    Hero* hero = makeHero(black, Vec2{160, 64});
    Unit* block = makeTriggerUnit(black, Vec2{352, 96});
    auto* detector = DetectorComp::create();
    detector->addFilter(DetectorFilter::createCharacterFilter(CharacterType::Hero, false));
    block->addComp(detector);
    auto* schedule = ScheduleShowComp::create(GameData::create());
    block->addComp(schedule);
    // The schedule is turned by hand, one onCompUpdate call to one frame, so step counts read as
    // ticks of its timetable.
    auto step = [&](int count) {
        for (int i = 0; i < count; ++i) {
            schedule->onCompUpdate(kFrame);
            frames(1);
        }
    };
    // Defaults: 180 frames of delay, then 180 shown, 180 gone, and so on.
    step(180);
    EXPECT_TRUE(schedule->getIsSchedule());
    EXPECT_EQ(schedule->getState(), ScheduleShowComp::Shown);
    // 180 + 181 makes 361 steps, one past the end of the shown phase at 360. The state is looked
    // at only 20 steps later, when the shrinking is over.
    step(181);
    EXPECT_FALSE(schedule->getIsShow());
    step(20);
    EXPECT_EQ(schedule->getState(), ScheduleShowComp::Dismissed);
    // A Box2D sensor still reports overlaps but pushes nothing away, so the hero can walk into the
    // place of the block that is gone.
    EXPECT_TRUE(block->getRigidbody()->getBody()->GetFixtureList()->IsSensor());
    EXPECT_LT(block->getModel()->getScaleY(), 0.001f);

    // The hero stands where the block would come back: it waits for her.
    touch(block, hero, MessageDataRigidbodyCollide::State::Begin);
    // 381 + 170 makes 551 steps, past the 540 at which the block is due back. getIsShow therefore
    // says true already, and her contact alone holds the state at Dismissed.
    step(170);
    EXPECT_TRUE(schedule->getIsShow());
    EXPECT_EQ(schedule->getState(), ScheduleShowComp::Dismissed);
    touch(block, hero, MessageDataRigidbodyCollide::State::End);
    step(20);
    EXPECT_EQ(schedule->getState(), ScheduleShowComp::Shown);
    EXPECT_FALSE(block->getRigidbody()->getBody()->GetFixtureList()->IsSensor());
    EXPECT_FLOAT_EQ(block->getModel()->getScaleY(), 1.0f);
    // Out of phase, the calls change nothing.
    schedule->show();
    EXPECT_EQ(schedule->getState(), ScheduleShowComp::Shown);
}

TEST_F(AppearanceTest, ARelayRunsEachStepOnceForItsDelayAndEndsQuietlyOnAnIdNobodyHolds)
{
    buildWorlds(kFlat, kEmpty);
    std::vector<int> ids;
    std::vector<SequenceComp*> steps;
    for (int k = 0; k < 3; ++k) {
        GameDataPtr record = GameData::create();
        record->putInt("auxID", k);
        record->putFloat("delay", 0.5f);
        Unit* unit = makeTriggerUnit(black, Vec2{100.0f + 64.0f * k, 96}, record);
        auto* sequence = SequenceComp::create(record);
        unit->addComp(sequence);
        steps.push_back(sequence);
        // Ids are kept because a unit leaves the layer when its step ends; from then on it is
        // looked up by id and not through its pointer.
        ids.push_back(unit->getEntityID());
    }
    // The record names no successor, so the next id is the step's own auxID plus one. The last
    // step thus calls for 3, which no unit here holds.
    EXPECT_EQ(steps[0]->getNextID(), 1);
    // Each pair is (auxID, phase), with phase 0 for a begin and 1 for a finish. {3, 0} is posted
    // with no {3, 1} after it.
    std::vector<std::pair<int, int>> events;
    Universe::getInstance()->subscribeMessage(this, MessageId::SequenceEvent, [&events](GameMessage* message) {
        const auto* record = message->getData<SequenceEventData>();
        events.emplace_back(record->id, record->phase);
    });
    steps[0]->begin();
    EXPECT_TRUE(steps[0]->getRunning());
    steps[0]->begin(); // running: nothing more is posted
    EXPECT_EQ(events.size(), 1u);
    // A delay of 0.5 s is 30 frames, so after 32 the first step is over and the second has just
    // begun.
    frames(32);
    EXPECT_FALSE(isInLayer(black, ids[0]));
    EXPECT_TRUE(steps[1]->getRunning());
    EXPECT_TRUE(isInLayer(black, ids[2]));
    // 102 frames in all, past the 90 that three delays take.
    frames(70);
    EXPECT_FALSE(isInLayer(black, ids[1]));
    EXPECT_FALSE(isInLayer(black, ids[2]));
    // Each step's end starts the next from inside its own message, so a
    // listener after the relay hears the next begin before this finish.
    const std::vector<std::pair<int, int>> expected{{0, 0}, {1, 0}, {0, 1}, {2, 0}, {1, 1}, {3, 0}, {2, 1}};
    EXPECT_EQ(events, expected);
}

TEST_F(AppearanceTest, PicturesOfTheOtherWorldStartHiddenAndFadeInOverTheFlip)
{
    buildWorlds(kFlat, kFlat);
    Unit* mine = makeTriggerUnit(black, Vec2{160, 96});
    Unit* other = makeTriggerUnit(white, Vec2{160, 96});
    mine->addComp(AutoHideComp::create(mine->getModel()));
    other->addComp(AutoHideComp::create(other->getModel()));
    Unit* shown = makeTriggerUnit(white, Vec2{288, 96});
    shown->addComp(AutoShowComp::create(shown->getModel()));
    // No frame has run since the components were added, so hiding the other world's picture must
    // happen on attaching, not in an update.
    EXPECT_TRUE(mine->getModel()->isVisible());
    EXPECT_FALSE(other->getModel()->isVisible());
    EXPECT_EQ(other->getModel()->getOpacity(), 0);

    FlipWorldData flip{0, 0.5f};
    Universe::getInstance()->postMessage(MessageId::FlipWorld, &flip);
    // 40 frames are about 0.67 s, longer than the 0.5 given in the flip's record.
    frames(40);
    EXPECT_TRUE(other->getModel()->isVisible());
    EXPECT_EQ(other->getModel()->getOpacity(), 255);
    EXPECT_FALSE(mine->getModel()->isVisible());
    // The auto-shown picture keeps its look.
    EXPECT_TRUE(shown->getModel()->isVisible());
    EXPECT_EQ(shown->getModel()->getOpacity(), 255);
}

TEST_F(AppearanceTest, ARecipeNamingAnUnknownComponentIsToldOnceByName)
{
    buildWorlds(kFlat, kEmpty);
    GameDataPtr record = GameData::create();
    record->putString("name", "lantern");
    Unit* first = makeTriggerUnit(black, Vec2{160, 96}, record);
    Unit* second = makeTriggerUnit(black, Vec2{224, 96}, record);
    // The log level is shared by the whole process, so it is put back after the capture.
    const LogLevel level = getLogLevel();
    setLogLevel(LogLevel::Warning);
    testing::internal::CaptureStderr();
    EXPECT_EQ(TriggerComponentSeams::makeComponent("LanternComp", first, record), nullptr);
    EXPECT_EQ(TriggerComponentSeams::makeComponent("LanternComp", second, record), nullptr);
    const std::string log = testing::internal::GetCapturedStderr();
    setLogLevel(level);
    EXPECT_NE(log.find("\"lantern\""), std::string::npos) << log;
    EXPECT_NE(log.find("LanternComp"), std::string::npos) << log;
    // First and last occurrence at the same place mean the name was logged exactly once, although
    // two units asked for it.
    EXPECT_EQ(log.find("LanternComp"), log.rfind("LanternComp")) << log;
}

} // namespace
} // namespace pw::test
