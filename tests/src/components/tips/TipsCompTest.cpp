// Tips: the blur lesson shown and hidden by its zone and removed by a blur,
// which brings the flip lesson and forces its key; the flip lesson ends at a
// flip for good; a tip with no lesson announces id 0.
#include "components/tips/TipsComp.h"

#include <gtest/gtest.h>

#include "characters/HeroController.h"
#include "skills/SkillMessages.h"
#include "components/tips/TipKinds.h"
#include "input/ControllerEventData.h"
#include "src/components/hazard/HazardTestSupport.h"
#include "world/WorldMessages.h"

namespace pw::test {
namespace {

// Tips are driven through universe messages alone, with no character or input, and judged by the
// order of the announcements they make.
class TipsCompTest : public HazardTest {
protected:
    void SetUp() override
    {
        HazardTest::SetUp();
        Universe::getInstance()->subscribeMessage(this, MessageId::TipsStateChanged, [this](GameMessage* message) {
            const auto* record = message->getData<TipsStateChangedData>();
            // The fields are copied out, so the log does not depend on the message's record after
            // the handler returns.
            states.emplace_back(record->tipsType, record->state);
        });
    }

    // The unit and its component share one record, and the id is put in before the component is
    // created from it. The unit owns the tip, so the returned pointer is just for looking at.
    TipsComp* makeTip(int tipsId, const Vec2& at)
    {
        GameDataPtr record = GameData::create();
        record->putInt("tipsId", tipsId);
        Unit* unit = makeTriggerUnit(black, at, record);
        auto* tips = TipsComp::create(record);
        unit->addComp(tips);
        return tips;
    }

    // Stands in for a zone reporting a character: in these tests event 0 shows the matching tip
    // and event 1 hides it.
    static void item(int type, int event)
    {
        ItemEventData record;
        record.itemType = type;
        record.itemEvent = event;
        Universe::getInstance()->postMessage(MessageId::ItemEvent, &record);
    }

    std::vector<std::pair<int, int>> states;
};

TEST_F(TipsCompTest, TheBlurZoneShowsItsLessonABlurEndsItAndTheFlipLessonIsForced)
{
    buildWorlds(kFlat, kEmpty);
    TipsComp* blur = makeTip(4, Vec2{160, 96});
    TipsComp* flip = makeTip(2, Vec2{288, 96});
    item(4, 0);
    EXPECT_TRUE(blur->getShown());
    item(4, 1);
    EXPECT_FALSE(blur->getShown());
    item(4, 0);
    EXPECT_TRUE(blur->getShown());
    BlurTerrainChangedData made{true};
    // A single message does two jobs: it ends the blur tip and brings up the flip tip, which had
    // not been shown before.
    Universe::getInstance()->postMessage(MessageId::BlurTerrainChanged, &made);
    EXPECT_FALSE(blur->getShown());
    EXPECT_TRUE(flip->getShown());
    // Tip 4 is shown (0), hidden (1), shown again and removed (2). Only then is tip 2 shown and
    // its key forced (3), so the order proves that the old lesson ends before the new one starts.
    const std::vector<std::pair<int, int>> expected{{4, 0}, {4, 1}, {4, 0}, {4, 2}, {2, 0}, {2, 3}};
    EXPECT_EQ(states, expected);
}

TEST_F(TipsCompTest, ATipWithoutALessonSpeaksAsZeroAndARemovedTipNeverComesBack)
{
    buildWorlds(kFlat, kEmpty);
    TipsComp* none = makeTip(12, Vec2{288, 96});
    EXPECT_EQ(none->getTipsId(), 0);
    EXPECT_EQ(none->getActionType(), -1);
    // Shown directly, the tip still announces itself, but as id 0 and not as the 12 in its record.
    none->showTips(0.0f);
    TipsComp* flip = makeTip(2, Vec2{160, 96});
    flip->showTips(0.0f);
    // The player flipped: the lesson is learnt and the tip's unit leaves.
    FlipWorldData started{0, 1.0f};
    Universe::getInstance()->postMessage(MessageId::FlipWorld, &started);
    EXPECT_FALSE(flip->getShown());
    // This item would bring up a flip tip that was still waiting. The learnt one ignores it, so
    // the log ends at {2, 2}.
    item(1, 0);
    EXPECT_FALSE(flip->getShown());
    const std::vector<std::pair<int, int>> expected{{0, 0}, {2, 0}, {2, 2}};
    EXPECT_EQ(states, expected);
}

TEST_F(TipsCompTest, TheGravityItemShowsTheTipThatNamesItAndNoOther)
{
    buildWorlds(kFlat, kEmpty);
    GameDataPtr record = GameData::create();
    record->putInt("tipsId", 1);
    // Both tips here have tipsId 1 and differ in this key alone, so it must be what picks the
    // gravity tip.
    record->putInt("showItem", 2);
    Unit* unit = makeTriggerUnit(black, Vec2{160, 96}, record);
    auto* gravity = TipsComp::create(record);
    unit->addComp(gravity);
    TipsComp* jump = makeTip(1, Vec2{288, 96});
    // The flip item and a piece are not the gravity item.
    item(1, 0);
    item(7, 0);
    EXPECT_FALSE(gravity->getShown());
    item(2, 0);
    EXPECT_TRUE(gravity->getShown());
    EXPECT_FALSE(jump->getShown());
    // The announcement carries the tip's own id, 1, and not the item's number, 2. A single entry
    // also shows that the jump tip stayed silent.
    const std::vector<std::pair<int, int>> expected{{1, 0}};
    EXPECT_EQ(states, expected);
}

TEST(TipKindsTest, EveryLessonOfAKeyNamesItsKeyAndTheOwnPictureTipsNone)
{
    const std::pair<int, int> keys[] = {{1, ControllerKey::A}, {2, ControllerKey::B}, {3, ControllerKey::Y},
                                        {4, ControllerKey::X}, {5, ControllerKey::Left}, {6, ControllerKey::Right}};
    for (const auto& [tip, key] : keys) {
        const TipKind* kind = findTipKind(tip);
        // Asserted, not expected, because the next line reads through the pointer.
        ASSERT_NE(kind, nullptr) << tip;
        EXPECT_EQ(kind->key, key) << tip;
    }
    // An id without a key lesson gives null, so callers have to check before reading the key.
    EXPECT_EQ(findTipKind(9), nullptr);
    EXPECT_EQ(findTipKind(0), nullptr);
}

} // namespace
} // namespace pw::test
