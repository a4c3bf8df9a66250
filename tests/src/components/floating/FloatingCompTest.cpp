// Floating platforms: sinking under a rider and carrying her, rising back to
// exactly where the map put it once she leaves (and sinking again from where
// it is when she steps back on), stopping on ground but not over spikes, and
// the place in its cycle a level save keeps.
#include "components/floating/FloatingComp.h"

#include <gtest/gtest.h>

#include "components/floating/FloatingComponents.h"
#include "framework/MessageId.h"
#include "src/components/MovingTestSupport.h"
#include "world/BlockTag.h"
#include "world/WorldMessages.h"

namespace pw::test {
namespace {

// 16 x 8 cells: ground three deep, a pit two deep on columns 6 to 9.
const std::vector<std::string> kPit = {
    "................", "................", "................", "................",
    "................", "######....######", "######....######", "################",
};

class FloatingCompTest : public MovingTest {
protected:
    void SetUp() override
    {
        MovingTest::SetUp();
        registerFloatingComponents();
    }

    // A platform two wide over columns 7-8, level with the ground (its top at 192).
    Trigger* makePlatform() { return place("floating", 7, 2.5f, 2.0f, 0.5f); }
    static FloatingComp* platformOf(Unit* unit) { return unit ? unit->getComp<FloatingComp>() : nullptr; }
};

TEST_F(FloatingCompTest, SinksCarryingHerAndRisesBackExactlyWhenSheLeaves)
{
    buildMovingWorlds(kPit);
    Trigger* unit = makePlatform();
    FloatingComp* platform = platformOf(unit);
    ASSERT_NE(platform, nullptr);
    const float height = platform->getOriginalPositionY();
    EXPECT_FLOAT_EQ(height, 160.0f);
    frames(30);
    EXPECT_EQ(platform->getState(), FloatingState::Idle);
    EXPECT_NEAR(unit->getPosition().y, height, FloatingComp::kBobHeight + 0.01f) << "it bobs";

    Hero* hero = makeHero(black, Vec2{unit->getPosition().x, unit->getPosition().y + 32.0f});
    ASSERT_NE(hero, nullptr);
    frames(40);
    EXPECT_EQ(platform->getState(), FloatingState::Falling);
    EXPECT_LT(unit->getPosition().y, height - 20.0f);
    // She goes down with it, standing on its top.
    EXPECT_NEAR(hero->getPosition().y, unit->getPosition().y + 32.0f, 2.0f);

    // Lifted off: it rises at its rising speed and settles where it was.
    hero->setPosition(Vec2{hero->getPosition().x - 400.0f, 300.0f});
    frames(5);
    EXPECT_EQ(platform->getState(), FloatingState::Rising);
    const float low = unit->getPosition().y;
    frames(30);
    EXPECT_NEAR(unit->getPosition().y - low, 30.0f * platform->getRisingSpeed() / 60.0f, 1.0f);
    // Back on during the rise: it sinks again from there.
    hero->setPosition(Vec2{unit->getPosition().x, unit->getPosition().y + 33.0f});
    frames(3);
    EXPECT_EQ(platform->getState(), FloatingState::Falling);
    EXPECT_LT(unit->getPosition().y, low + 30.0f * platform->getRisingSpeed() / 60.0f);
    hero->setPosition(Vec2{hero->getPosition().x - 400.0f, 300.0f});
    ASSERT_TRUE(framesUntil([&] { return platform->getState() == FloatingState::Idle; }, 1200));
    EXPECT_NEAR(unit->getPosition().y, height, 0.01f) << "exactly where the map put it";
}

TEST_F(FloatingCompTest, GroundBelowStopsItAndSpikesDoNot)
{
    for (const bool spikes : {false, true}) {
        SCOPED_TRACE(spikes ? "over spikes" : "over ground");
        restart();
        // Under the platform, cells (7, 1) and (8, 1): ground, or spikes (the
        // dangerous tags spikes lay) over the pit's floor.
        std::vector<std::string> rows = kPit;
        if (!spikes) rows[6] = "######.##.######";
        buildMovingWorlds(rows);
        for (int x : {7, 8}) {
            if (!spikes) continue;
            BlockTag* tag = BlockTag::create(blackTerrain(), Vec2{static_cast<float>(x), 1.0f});
            tag->setIsDangerous(true);
            blackTerrain()->addBlockTag(tag);
        }
        Trigger* unit = makePlatform();
        Hero* hero = makeHero(black, Vec2{unit->getPosition().x, unit->getPosition().y + 32.0f});
        ASSERT_NE(hero, nullptr);
        frames(240);
        // On ground it stops within a frame's sinking of its top (128); over the
        // spikes it sinks on through them to the floor under them (64).
        if (spikes) EXPECT_NEAR(unit->getPosition().y, 64.0f, 100.0f / 60.0f + 0.01f);
        else EXPECT_NEAR(unit->getPosition().y, 128.0f, 100.0f / 60.0f + 0.01f);
        EXPECT_EQ(platformOf(unit)->getState(), FloatingState::Falling);
    }
}

TEST_F(FloatingCompTest, ASaveKeepsWhereItIsInItsCycle)
{
    buildMovingWorlds(kPit);
    Trigger* unit = makePlatform();
    FloatingComp* platform = platformOf(unit);
    Hero* hero = makeHero(black, Vec2{unit->getPosition().x, unit->getPosition().y + 32.0f});
    frames(40);
    hero->setPosition(Vec2{hero->getPosition().x - 400.0f, 300.0f});
    frames(10);
    ASSERT_EQ(platform->getState(), FloatingState::Rising);
    const Vec2 place = unit->getPosition();
    LoadStageData stage{0};
    Universe::getInstance()->postMessage(MessageId::SaveLoadPhase, &stage);
    const VariantMap saved = unit->getData()->getDynamicDataCopy();
    unit->removeFromParent();
    auto* again = dynamic_cast<Trigger*>(black->getUnitLayer()->createTrigger(saved));
    ReleasePool::getInstance().clear();
    FloatingComp* restored = platformOf(again);
    ASSERT_NE(restored, nullptr);
    frames(1);
    EXPECT_EQ(restored->getState(), FloatingState::Rising);
    EXPECT_NEAR(again->getPosition().y, place.y, 100.0f / 60.0f + 0.01f);
    EXPECT_FLOAT_EQ(restored->getOriginalPositionY(), 160.0f) << "its height is still the map's";
}

} // namespace
} // namespace pw::test
