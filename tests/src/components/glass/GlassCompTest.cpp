// Glass panes: a landing from above starts the hold (not a touch from below or
// the side, nor a second landing); when the hold runs out the pane lets go,
// carries nobody, falls, fades and is gone for good; a pane holding when the
// level is saved holds on for the time it had left.
#include "components/glass/GlassComp.h"

#include <gtest/gtest.h>

#include "components/glass/GlassComponents.h"
#include "framework/MessageId.h"
#include "physics/RigidbodyComp.h"
#include "src/components/MovingTestSupport.h"
#include "world/DetectorChangedData.h"
#include "world/WorldMessages.h"

namespace pw::test {
namespace {

class GlassCompTest : public MovingTest {
protected:
    void SetUp() override
    {
        MovingTest::SetUp();
        registerGlassComponents();
        buildMovingWorlds(openRows(8));
    }

    // A pane two wide on row 3 (its underside at 192, its top at 224).
    Trigger* makePane(VariantMap properties = {}) { return place("glass", 6, 3, 2.0f, 0.5f, std::move(properties)); }
    static GlassComp* paneOf(Unit* unit) { return unit ? unit->getComp<GlassComp>() : nullptr; }

    // Someone of the hero's size arriving with her feet at `feet`.
    void arriveAt(Unit* pane, const Vec2& feet)
    {
        RefPtr<Unit> visitor(Unit::create(EntityType::Character));
        visitor->setCollideSize(Size{40.0f, 92.0f});
        visitor->setPosition(feet);
        DetectorChangedData data{DetectorChangedData::kEntered, visitor.get()};
        pane->postMessage(MessageId::DetectorChanged, &data);
    }
};

TEST_F(GlassCompTest, OnlyALandingFromAboveStartsTheHoldAndOnlyOnce)
{
    Trigger* unit = makePane(props({{"remainDuration", VariantValue(1.0f)}}));
    GlassComp* pane = paneOf(unit);
    ASSERT_NE(pane, nullptr);
    const float middle = unit->getPosition().x;
    arriveAt(unit, Vec2{middle, 192.0f - 92.0f}); // from below, her head against it
    arriveAt(unit, Vec2{middle + 90.0f, 200.0f}); // from the side, beyond its end
    EXPECT_EQ(pane->getGlassState(), GlassComp::kResting);
    arriveAt(unit, Vec2{middle + 40.0f, 224.0f});
    EXPECT_EQ(pane->getGlassState(), GlassComp::kHolding);
    frames(30);
    arriveAt(unit, Vec2{middle, 224.0f});
    EXPECT_NEAR(pane->getRemainDuration(), 0.5f, 0.02f) << "a second landing does not restart the hold";
}

TEST_F(GlassCompTest, WhenTheHoldRunsOutItLetsGoFallsFadesAndIsGoneForGood)
{
    Trigger* unit = makePane(props({{"remainDuration", VariantValue(0.5f)}, {"dropSpeed", VariantValue(-100.0f)},
                                    {"dropAccelate", VariantValue(-600.0f)}, {"fadeOutDuration", VariantValue(0.5f)}}));
    GlassComp* pane = paneOf(unit);
    const int id = unit->getEntityID();
    arriveAt(unit, Vec2{unit->getPosition().x, 224.0f});
    frames(31);
    ASSERT_EQ(pane->getGlassState(), GlassComp::kDropping);
    EXPECT_TRUE(unit->getRigidbody()->getFirstFixture()->IsSensor()) << "nothing stands on it any more";
    EXPECT_FALSE(unit->isRecoverable());
    const float y = unit->getPosition().y;
    frames(10);
    EXPECT_LT(unit->getPosition().y, y - 10.0f) << "it falls";
    // A touch while it falls does not make it hold again.
    arriveAt(unit, Vec2{unit->getPosition().x, unit->getPosition().y + 32.0f});
    EXPECT_EQ(pane->getGlassState(), GlassComp::kDropping);
    frames(30);
    EXPECT_EQ(GameEntity::getEntityByID(id), nullptr) << "faded out and removed";
}

TEST_F(GlassCompTest, APaneHoldingWhenSavedHoldsOnForWhatItHadLeft)
{
    Trigger* unit = makePane(props({{"remainDuration", VariantValue(1.0f)}}));
    arriveAt(unit, Vec2{unit->getPosition().x, 224.0f});
    frames(24);
    LoadStageData stage{0};
    Universe::getInstance()->postMessage(MessageId::SaveLoadPhase, &stage);
    const VariantMap saved = unit->getData()->getDynamicDataCopy();
    unit->removeFromParent();
    auto* again = dynamic_cast<Trigger*>(black->getUnitLayer()->createTrigger(saved));
    ReleasePool::getInstance().clear();
    GlassComp* restored = paneOf(again);
    ASSERT_NE(restored, nullptr);
    EXPECT_EQ(restored->getGlassState(), GlassComp::kHolding);
    EXPECT_NEAR(restored->getRemainDuration(), 0.6f, 0.02f);
}

} // namespace
} // namespace pw::test
