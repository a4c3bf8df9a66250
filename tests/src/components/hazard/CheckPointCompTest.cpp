// The check point: a character entering saves, every time, after the unit's
// other detector handlers; a box or a departure never saves.
#include "components/hazard/CheckPointComp.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "src/components/hazard/HazardTestSupport.h"

namespace pw::test {
namespace {

class CheckPointCompTest : public HazardTest {
protected:
    void SetUp() override
    {
        HazardTest::SetUp();
        CheckPointComp::setSaveAction([this] { order.push_back("save"); });
    }

    void TearDown() override
    {
        CheckPointComp::setSaveAction(nullptr);
        HazardTest::TearDown();
    }

    std::vector<std::string> order;
};

TEST_F(CheckPointCompTest, EveryEntryOfACharacterSavesAfterTheUnitsOtherHandlers)
{
    buildWorlds(kFlat, kEmpty);
    Hero* hero = makeHero(black, Vec2{160, 64});
    Unit* point = makeTriggerUnit(black, Vec2{352, 96});
    Unit* box = makeTriggerUnit(black, Vec2{480, 96});
    ASSERT_TRUE(hero && point && box);
    point->addComp(CheckPointComp::create());
    // A key switch's own handler (priority 0) runs first; so does any handler
    // below the check point's priority, whatever the order of subscribing.
    point->subscribeMessage(
        this, MessageId::DetectorChanged,
        [this](GameMessage* message) {
            order.push_back(message->getData<DetectorChangedData>()->event == 0 ? "switch in" : "switch out");
        },
        CheckPointComp::kDetectorPriority - 1);

    detect(point, DetectorChangedData::kEntered, hero);
    detect(point, DetectorChangedData::kLeft, hero);
    detect(point, DetectorChangedData::kEntered, box); // a pushed box is a trigger
    detect(point, DetectorChangedData::kEntered, hero);

    const std::vector<std::string> expected = {"switch in", "save", "switch out", "switch in", "switch in", "save"};
    EXPECT_EQ(order, expected);
    point->unsubscribeAllMessages(this);
}

TEST_F(CheckPointCompTest, WithoutARedirectItTakesTheUniversesSaveAndStopsWhenRemoved)
{
    CheckPointComp::setSaveAction(nullptr);
    buildWorlds(kFlat, kEmpty);
    Hero* hero = makeHero(black, Vec2{160, 64});
    Unit* point = makeTriggerUnit(black, Vec2{352, 96});
    ASSERT_TRUE(hero && point);
    auto* comp = CheckPointComp::create();
    point->addComp(comp);
    detect(point, DetectorChangedData::kEntered, hero); // the universe's save: must not crash
    point->removeComp(comp);
    CheckPointComp::setSaveAction([this] { order.push_back("save"); });
    detect(point, DetectorChangedData::kEntered, hero);
    EXPECT_TRUE(order.empty());
}

} // namespace
} // namespace pw::test
