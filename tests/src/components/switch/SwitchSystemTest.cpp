// The registry of switches and observers by switch id, alone and as the
// universe's, filled by switch components entering and leaving.
#include "components/switch/SwitchSystem.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "src/components/switch/SwitchTestSupport.h"

namespace pw::test {
namespace {

TEST(SwitchSystemTest, LooksUpByIdAndFlagInRegistrationOrder)
{
    std::unique_ptr<SwitchSystem> system(SwitchSystem::create());
    // Only compared, never touched.
    auto* a = reinterpret_cast<Unit*>(std::uintptr_t{0x10});
    auto* b = reinterpret_cast<Unit*>(std::uintptr_t{0x20});
    system->registerSwitch(b, 3, true);
    system->registerSwitch(a, 3, true);
    system->registerSwitch(a, 3, false);
    system->registerSwitch(a, 5, true);
    system->registerSwitch(b, 3, true); // duplicates stay

    EXPECT_EQ(system->getSwitchesWithSwitchID(3), (std::vector<Unit*>{b, a, b}));
    EXPECT_EQ(system->getObserversWithSwitchID(3), (std::vector<Unit*>{a}));
    EXPECT_TRUE(system->getSwitchesWithSwitchID(4).empty());

    system->unregisterSwitch(b, 3);
    EXPECT_EQ(system->getSwitchesWithSwitchID(3), (std::vector<Unit*>{a}));
    system->unregisterSwitch(a);
    EXPECT_TRUE(system->getRecords().empty());
}

class SwitchSystemLevelTest : public SwitchFixture {};

TEST_F(SwitchSystemLevelTest, SwitchesRegisterWhileInTheLevel)
{
    Universe* universe = startLevel();
    SwitchSystem* system = universe->getSwitchSystem();
    ASSERT_NE(system, nullptr);
    Unit* unit = makeUnit(EntityType::Trigger);
    auto* comp = SwitchComp::create(record(9, SwitchComp::kTypeToggle));
    unit->addComp(comp);
    EXPECT_EQ(system->getSwitchesWithSwitchID(9), (std::vector<Unit*>{unit}));
    EXPECT_TRUE(system->getObserversWithSwitchID(9).empty());

    unit->removeComp(comp);
    EXPECT_TRUE(system->getSwitchesWithSwitchID(9).empty());
    // Gone with its component: a report reaches no handler.
    arrive(unit, makeHero());
    EXPECT_TRUE(changes.empty());

    universe->finalize();
    EXPECT_EQ(universe->getSwitchSystem(), nullptr);
}

} // namespace
} // namespace pw::test
