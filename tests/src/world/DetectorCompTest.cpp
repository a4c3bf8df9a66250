// The detector: one "entered" and one "left" per entity whatever number of
// fixtures touch, and the filters that decide which entities count.
#include <gtest/gtest.h>

#include <vector>

#include "framework/GameMessage.h"
#include "framework/MessageId.h"
#include "physics/MessageDataRigidbodyCollide.h"
#include "physics/RigidbodyComp.h"
#include "src/characters/CharacterTestSupport.h"
#include "world/DetectorChangedData.h"
#include "world/DetectorComp.h"
#include "world/DetectorFilter.h"
#include "world/Trigger.h"

namespace pw::test {
namespace {

// Posts collision records by hand to a trigger and checks what its detector reports and which
// entities it lists. The triggers come from the black world's unit layer, so each carries the
// detector and filters that go with its name, while heroes and other triggers play the touching
// side. Reports are caught by subscribing to the trigger's own messages, and those subscriptions
// must end before the local variables they write to. The filters are also asked directly, without
// any message.
class DetectorCompTest : public CharacterWorldTest {
protected:
    void SetUp() override
    {
        CharacterWorldTest::SetUp();
        const std::vector<std::string> rows = {"......", "......", "......", "######"};
        buildWorlds(rows, rows);
    }

    Trigger* trigger(const std::string& name, float x)
    {
        VariantMap properties;
        properties["name"] = VariantValue(name);
        properties["x"] = VariantValue(x);
        properties["y"] = VariantValue(96.0f);
        properties["width"] = VariantValue(64.0f);
        properties["height"] = VariantValue(64.0f);
        // Gives null when the unit layer makes no trigger, so callers assert on the result before
        // using it.
        auto* made = dynamic_cast<Trigger*>(black->getUnitLayer()->createTrigger(properties));
        // Units and their components must leave with their worlds, as after
        // any frame of the game, not with the fixture's last release.
        ReleasePool::getInstance().clear();
        // The trigger is still used after this, so the unit layer must already hold its own
        // reference to it.
        return made;
    }

    // The detector's unit is always side A of the record and the other entity side B. Only the
    // detector's unit gets the message, and it is handled before the call returns, because the
    // record lives on the stack.
    static void touch(Unit* detectorUnit, GameEntity* other, MessageDataRigidbodyCollide::State state)
    {
        MessageDataRigidbodyCollide record;
        record.entityIDA = detectorUnit->getEntityID();
        record.entityA = detectorUnit;
        record.entityIDB = other->getEntityID();
        record.entityB = other;
        record.state = state;
        detectorUnit->postMessage(MessageId::RigidbodyCollide, &record);
    }
};

TEST_F(DetectorCompTest, TwoFixturesTouchingReportOneEntryAndOneExit)
{
    Trigger* glass = trigger("glass", 160);
    ASSERT_NE(glass, nullptr);
    DetectorComp* detector = glass->getComp<DetectorComp>();
    ASSERT_NE(detector, nullptr);
    // Since touch goes around the physics, the flag that lets the body send collision messages is
    // checked on its own.
    ASSERT_TRUE(glass->getRigidbody()->getEnableCollideMessage());
    // Stands well away from the glass at 160, so the reports come from the records posted below.
    Hero* hero = makeHero(black, Vec2{300, 64});
    ASSERT_NE(hero, nullptr);

    std::vector<int> events;
    glass->subscribeMessage(this, MessageId::DetectorChanged, [&events, hero](GameMessage* message) {
        const auto* changed = message->getData<DetectorChangedData>();
        EXPECT_EQ(changed->entity, hero);
        events.push_back(changed->event);
    });

    touch(glass, hero, MessageDataRigidbodyCollide::State::Begin);
    // Stands for a second fixture of the same hero. The detector has to count touches per entity:
    // this one raises the count to two and must stay silent.
    touch(glass, hero, MessageDataRigidbodyCollide::State::Begin);
    EXPECT_EQ(events, std::vector<int>{DetectorChangedData::kEntered});
    EXPECT_TRUE(detector->isEntityInRegion(hero));
    EXPECT_EQ(detector->getEntitiesInRegion(), std::vector<GameEntity*>{hero});

    // The first end leaves one fixture touching, the second leaves none. The events are compared
    // after both, so what is fixed is a single exit, not which of the two ends raises it.
    touch(glass, hero, MessageDataRigidbodyCollide::State::End);
    touch(glass, hero, MessageDataRigidbodyCollide::State::End);
    EXPECT_EQ(events, (std::vector<int>{DetectorChangedData::kEntered, DetectorChangedData::kLeft}));
    EXPECT_FALSE(detector->isEntityInRegion(hero));
    // The handler writes to the local events vector, so it must be gone before the test returns.
    glass->unsubscribeAllMessages(this);
}

TEST_F(DetectorCompTest, EntitiesNoFilterAcceptsAreNeverReported)
{
    Trigger* glass = trigger("glass", 160);
    ASSERT_NE(glass, nullptr);
    Trigger* box = trigger("terrain_box", 288);
    ASSERT_NE(box, nullptr);
    int events = 0;
    glass->subscribeMessage(this, MessageId::DetectorChanged, [&events](GameMessage*) { ++events; });
    // The glass's detector waits for heroes only.
    touch(glass, box, MessageDataRigidbodyCollide::State::Begin);
    EXPECT_EQ(events, 0);
    // A refused entity must not be tracked silently either: no report and no place in the region's
    // list.
    EXPECT_FALSE(glass->getComp<DetectorComp>()->isEntityInRegion(box));
    glass->unsubscribeAllMessages(this);
}

TEST_F(DetectorCompTest, FiltersAcceptByKindNameAndCurrentHero)
{
    Trigger* tips = trigger("tips", 160);
    ASSERT_NE(tips, nullptr);
    Hero* first = makeHero(black, Vec2{300, 64});
    Hero* second = makeHero(black, Vec2{340, 64});
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    Trigger* nameless = trigger("", 96);
    Trigger* box = trigger("terrain_box", 224);
    Trigger* stab = trigger("stab", 352);
    ASSERT_NE(nameless, nullptr);

    DetectorComp* detector = tips->getComp<DetectorComp>();
    ASSERT_NE(detector, nullptr);
    // The false leaves out the demand for the current hero, so the second hero passes this filter
    // although the tips' own filter refuses him. The RefPtrs keep the filters alive for as long as
    // the table below uses them.
    RefPtr<DetectorFilter> anyHero(DetectorFilter::createCharacterFilter(CharacterType::Hero, false));
    RefPtr<DetectorFilter> monsters(DetectorFilter::createCharacterFilter(CharacterType::Monster, false));
    RefPtr<DetectorFilter> boxes(DetectorFilter::createTriggerFilter("terrain_box"));
    // Without a kind or a name it accepts any entity, yet null is still refused.
    RefPtr<DetectorFilter> everything(DetectorFilter::create());
    // The tips' own filter wants the current hero only.
    DetectorFilter* current = detector->getFilters().front().get();
    // They join the tips' detector first, but the table then asks each filter alone, so one
    // filter's answer cannot hide another's.
    for (DetectorFilter* filter : {anyHero.get(), monsters.get(), boxes.get(), everything.get()}) {
        detector->addFilter(filter);
    }

    const struct {
        DetectorFilter* filter;
        GameEntity* entity;
        bool accepted;
    } cases[] = {
        {current, first, true},       {current, second, false},    {anyHero.get(), second, true},
        {monsters.get(), first, false}, {anyHero.get(), box, false}, {boxes.get(), box, true},
        {boxes.get(), nameless, true}, {boxes.get(), stab, false},  {boxes.get(), first, false},
        {everything.get(), stab, true}, {everything.get(), nullptr, false},
    };
    for (const auto& c : cases) {
        // The null entity has no id to print and shows as -1 in a failure message.
        EXPECT_EQ(c.filter->test(c.entity), c.accepted)
            << "entity " << (c.entity ? c.entity->getEntityID() : -1);
    }
}

} // namespace
} // namespace pw::test
