// A deformer: its shapes read from their maps and centred on its cell, one
// shape in place at a time, stepped on each change of its switch with both
// worlds kept complementary, kept waiting under a standing hero or while a
// shape arrives, and its place in the list kept by a level save.
#include <gtest/gtest.h>

#include "components/deformer/DeformerComp.h"
#include "components/deformer/DeformerState.h"
#include "src/components/ShapingTestSupport.h"
#include "src/components/deformer/ShapeMapText.h"
#include "world/WorldMessages.h"

namespace pw::test {
namespace {

class DeformerCompTest : public ShapingTest {
protected:
    void SetUp() override
    {
        ShapingTest::SetUp();
        // Upright drawings, centred on the middle tile.
        scratch.write("data/deformer_state_bar.tmx", shapeMapText({".#.", ".#.", ".#."}, "art/bar.png"));
        scratch.write("data/deformer_state_flat.tmx", shapeMapText({"...", "...", "###"}));
        scratch.write("data/deformer_state_1.tmx", shapeMapText({"#"}));
        scratch.write("data/deformer_state_2.tmx", shapeMapText({"...", ".##", "..."}));
        scratch.write("data/deformer_state_3.tmx", shapeMapText({".", "#", "#"}));
    }

    // The deformer on (6, 3), over a notch on (5..7, 2).
    DeformerComp* makeDeformer(const VariantMap& extra = {{"states", VariantValue(std::string("bar,flat"))}})
    {
        buildBoxWorlds(kNotch);
        VariantMap properties = extra;
        properties["switchID"] = VariantValue(5);
        Trigger* deformer = makeObject(black, "deformer", 6, 3, 1, 1, properties);
        return deformer ? deformer->getComp<DeformerComp>() : nullptr;
    }

    bool barShown() const { return blackHas(6, 2) && blackHas(6, 3) && blackHas(6, 4) && !blackHas(5, 2); }
    bool flatShown() const { return blackHas(5, 2) && blackHas(6, 2) && blackHas(7, 2) && !blackHas(6, 3); }

    // Frames for `duration` seconds with the grids checked after each.
    void complementaryFor(float duration)
    {
        for (int i = 0; i < static_cast<int>(duration * 60.0f + 0.5f); ++i) {
            frames(1);
            ASSERT_EQ(complementFault(), "") << "frame " << i;
        }
    }

    static inline const std::vector<std::string> kNotch = {
        "............",
        "............",
        "............",
        "............",
        "............",
        "#####...####",
        "############",
        "############",
    };
};

TEST_F(DeformerCompTest, ShapesStepOnEveryChangeOfItsSwitchInBothWorlds)
{
    DeformerComp* deformer = makeDeformer();
    ASSERT_NE(deformer, nullptr);
    ASSERT_EQ(deformer->getStates().size(), 2u);
    DeformerState* bar = deformer->getStates()[0].get();
    EXPECT_EQ(bar->getCells(), (std::vector<Vec2>{{0, -1}, {0, 0}, {0, 1}}));
    EXPECT_EQ(bar->getIconPath(), "art/bar.png");
    EXPECT_EQ(deformer->getStates()[1]->getCells(), (std::vector<Vec2>{{-1, -1}, {0, -1}, {1, -1}}));
    // The first shape is in place at once, before any frame.
    EXPECT_TRUE(barShown());
    EXPECT_EQ(complementFault(), "");
    EXPECT_EQ(flipHolds(), 0);

    throwSwitch(5, SwitchComp::State::On);
    EXPECT_EQ(deformer->getCurrentState(), 1);
    EXPECT_GT(flipHolds(), 0) << "no flip while a shape moves";
    complementaryFor(0.7f);
    EXPECT_TRUE(flatShown());
    EXPECT_EQ(flipHolds(), 0);

    // Off is a change too.
    throwSwitch(5, SwitchComp::State::Off);
    complementaryFor(0.7f);
    EXPECT_TRUE(barShown());
    EXPECT_EQ(deformer->getCurrentState(), 0);

    throwSwitch(5, SwitchComp::State::On);
    complementaryFor(0.7f);
    LoadStageData beforeSave{0};
    Universe::getInstance()->postMessage(MessageId::SaveLoadPhase, &beforeSave);
    EXPECT_EQ(deformer->getOwner()->getData()->getInt("recover_state", -1), 1);
}

TEST_F(DeformerCompTest, AChangeWaitsWhileAShapeArrivesOrTheHeroStandsOnItsBlocks)
{
    DeformerComp* deformer = makeDeformer();
    ASSERT_NE(deformer, nullptr);
    // A plate walked over without stopping: on, and off again while the flat
    // shape still comes in. The bar comes back once the flat is in place.
    throwSwitch(5, SwitchComp::State::On);
    EXPECT_FALSE(deformer->isReadyToShift());
    throwSwitch(5, SwitchComp::State::Off);
    EXPECT_EQ(deformer->getCurrentState(), 1);
    EXPECT_EQ(deformer->getWaitingShifts(), 1);
    complementaryFor(1.5f);
    EXPECT_TRUE(barShown());
    EXPECT_EQ(deformer->getCurrentState(), 0);
    EXPECT_EQ(deformer->getWaitingShifts(), 0);
    EXPECT_EQ(flipHolds(), 0);

    throwSwitch(5, SwitchComp::State::On);
    seconds(0.7f);
    ASSERT_TRUE(flatShown());
    // On the flat shape's middle block: nothing moves from under her feet,
    // and two changes made while she stands there cancel out.
    Hero* hero = makeHero(black, Vec2{6.5f * kBlock, 3 * kBlock});
    ASSERT_NE(hero, nullptr);
    frames(3);
    EXPECT_FALSE(deformer->canTransform());
    throwSwitch(5, SwitchComp::State::Off);
    throwSwitch(5, SwitchComp::State::On);
    EXPECT_EQ(deformer->getWaitingShifts(), 0);
    throwSwitch(5, SwitchComp::State::Off);
    seconds(0.7f);
    EXPECT_TRUE(flatShown()) << "never moved from under her feet";
    EXPECT_EQ(deformer->getWaitingShifts(), 1);

    // Once she has stepped off, the shape follows its switch.
    hero->setPosition(Vec2{2.5f * kBlock, 3 * kBlock});
    seconds(0.7f);
    EXPECT_TRUE(barShown());
    EXPECT_EQ(deformer->getWaitingShifts(), 0);
}

TEST_F(DeformerCompTest, ItWaitsWhileAHeroOfTheOtherWorldStandsOnTheReverseOfItsCells)
{
    DeformerComp* deformer = makeDeformer();
    ASSERT_NE(deformer, nullptr);
    // White (4, 5) is the reverse of the flat shape's (7, 2), which the
    // change would fill, taking the white block from under her feet.
    Hero* hero = makeHero(white, Vec2{4.5f * kBlock, 6 * kBlock});
    ASSERT_NE(hero, nullptr);
    frames(3);
    EXPECT_FALSE(deformer->canTransform());
    throwSwitch(5, SwitchComp::State::On);
    seconds(0.7f);
    EXPECT_TRUE(barShown());
    EXPECT_EQ(complementFault(), "");

    hero->setPosition(Vec2{1.5f * kBlock, 5 * kBlock});
    seconds(0.7f);
    EXPECT_TRUE(flatShown());
    EXPECT_EQ(deformer->getWaitingShifts(), 0);
}

TEST_F(DeformerCompTest, WithoutStatesItCyclesOneTwoThreeAndASavedIndexWraps)
{
    struct Case {
        int saved;
        int shown;
    };
    for (const Case c : {Case{0, 0}, Case{4, 1}, Case{-1, 2}}) {
        SCOPED_TRACE("saved " + std::to_string(c.saved));
        restart();
        DeformerComp* deformer = makeDeformer({{"recover_state", VariantValue(c.saved)}});
        ASSERT_NE(deformer, nullptr);
        ASSERT_EQ(deformer->getStates().size(), 3u);
        EXPECT_EQ(deformer->getCurrentState(), c.shown);
        // Shape 2 is the cell and its right neighbour, shape 3 the cell and the one under it.
        EXPECT_EQ(blackHas(7, 3), c.shown == 1);
        EXPECT_EQ(blackHas(6, 2), c.shown == 2);
        EXPECT_TRUE(blackHas(6, 3));
        EXPECT_EQ(complementFault(), "");
    }
}

TEST_F(DeformerCompTest, ABadShapeOrPlaceIsNamedAndTheDeformerStaysStill)
{
    scratch.write("data/deformer_state_even.tmx", shapeMapText({"##", "##"}));
    scratch.write("data/deformer_state_stray.tmx", shapeMapText({".9.", ".#.", "..."}));
    scratch.write("data/deformer_state_hollow.tmx", "<map version=\"1.10\" orientation=\"orthogonal\" width=\"1\" "
                                                    "height=\"1\" tilewidth=\"64\" tileheight=\"64\"/>");
    struct Case {
        const char* what;
        const char* states;
        int column;
        const char* logged;
    };
    const Case cases[] = {
        {"a missing map", "bar,gone", 6, "deformer_state_gone.tmx' cannot be read"},
        {"an even side", "even", 6, "is 2x2 tiles"},
        {"a tile of no tileset", "stray", 6, "has tile 9 of no tileset"},
        {"no terrain layer", "hollow", 6, "has no \"terrain\" layer"},
        {"a name that is a path", "../bar", 6, "is not letters, digits and '_'"},
        {"outside the map", "bar,flat", 14, "does not stand inside the map"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        restart();
        buildBoxWorlds(kNotch);
        const std::vector<std::string> before = rowsOf(blackTerrain());
        Trigger* unit = nullptr;
        const std::string log = warningsOf([&] {
            unit = makeObject(black, "deformer", c.column, 3, 1, 1,
                              {{"states", VariantValue(std::string(c.states))}, {"switchID", VariantValue(5)}});
        });
        ASSERT_NE(unit, nullptr);
        EXPECT_NE(log.find("deformer \"deformer\" at ("), std::string::npos) << log;
        EXPECT_NE(log.find(c.logged), std::string::npos) << log;
        throwSwitch(5, SwitchComp::State::On);
        seconds(0.7f);
        EXPECT_EQ(rowsOf(blackTerrain()), before);
        EXPECT_EQ(flipHolds(), 0);
    }
}

} // namespace
} // namespace pw::test
