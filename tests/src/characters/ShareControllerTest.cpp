// The hero's two twins: made as a pair by the factory from one map object, the
// hand-over at a flip (mirrored place and facing, the hidden twin pinned out
// of the map), gravity kept in step and the pair's places in a save.
#include "characters/ShareController.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "characters/ShareComp.h"
#include "characters/StatusComp.h"
#include "src/characters/CharacterTestSupport.h"
#include "src/world/LevelFixture.h"

namespace pw::test {
namespace {

// 12 x 6 cells of 64: the black ground is the bottom row, the white world the
// other five (each world's ground is the other's air).
// Ground two blocks deep under her, so that her twin has two blocks of
// headroom under the map's top edge in the white world.
const std::vector<std::string> kBlackRows = {
    "............", "............", "............", "............", "############", "############",
};
const std::vector<std::string> kWhiteRows = {
    "............", "............", "############", "############", "############", "############",
};

class ShareControllerTest : public CharacterWorldTest {
protected:
    // The hero object stands at (200, 128) of its map.
    void makePair(World* world, bool showBlack)
    {
        VariantMap object = heroObject(Vec2{200, 128});
        object["isShowBlack"] = VariantValue(showBlack ? 1 : 0);
        Unit* one = nullptr;
        Unit* two = nullptr;
        world->getUnitLayer()->createHeroBoth(object, &one, &two);
        first = dynamic_cast<Hero*>(one);
        second = dynamic_cast<Hero*>(two);
        ASSERT_TRUE(first && second);
        const ShareComp* share = first->getComp<ShareComp>();
        ASSERT_NE(share, nullptr);
        pair = share->getController();
    }

    static void expectNear(const Vec2& actual, const Vec2& expected, float tolerance)
    {
        EXPECT_NEAR(actual.x, expected.x, tolerance);
        EXPECT_NEAR(actual.y, expected.y, tolerance);
    }

    static void expectHidden(const ShareController* controller, const Character* twin)
    {
        EXPECT_FALSE(twin->isVisible());
        EXPECT_FLOAT_EQ(twin->getScaleY(), 0.0f);
        expectNear(twin->getPosition(), ShareController::getHiddenPosition(), 3.0f);
        EXPECT_TRUE(controller->getIsPinned());
    }

    Hero* first = nullptr;
    Hero* second = nullptr;
    ShareController* pair = nullptr;
};

TEST_F(ShareControllerTest, TheHeroObjectMakesTwoHeroesSharingOnePair)
{
    struct Case {
        const char* name;
        bool objectInWhite;
        bool showBlack;
    };
    const Case cases[] = {
        {"black map, black shown", false, true},
        {"black map, white shown", false, false},
        {"white map, black shown", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        buildWorlds(kBlackRows, kWhiteRows);
        makePair(c.objectInWhite ? white : black, c.showBlack);
        EXPECT_EQ(second->getComp<ShareComp>()->getController(), pair);
        EXPECT_TRUE(pair->getEnableAutoFlip());
        // Known by world, whichever map held the object.
        Character* blackTwin = c.objectInWhite ? second : first;
        EXPECT_EQ(pair->getBlackEntity(), blackTwin);
        EXPECT_TRUE(pair->getBlackEntity()->isBlack());
        EXPECT_TRUE(pair->getWhiteEntity()->isWhite());
        EXPECT_EQ(pair->getIsShowBlack(), c.showBlack);
        Character* shown = pair->getCurrentCharacter();
        EXPECT_TRUE(shown->isVisible());
        EXPECT_FLOAT_EQ(shown->getScaleY(), 1.0f);
        expectHidden(pair, pair->getReverseCharacter());
        EXPECT_EQ(stateOf(first), state(CharacterState::Idle));
        EXPECT_EQ(stateOf(second), state(CharacterState::Idle));
        // The hidden twin never refuses a flip; she is not the one standing there.
        EXPECT_EQ(static_cast<Hero*>(pair->getReverseCharacter())->getFlipPermission(), 1);
        frames(10); // pinned, the hidden twin does not fall away
        expectHidden(pair, pair->getReverseCharacter());
        restart();
    }
}

TEST_F(ShareControllerTest, AFlipShowsTheOtherTwinMirroredAndPinsTheOneLeft)
{
    buildWorlds(kBlackRows, kWhiteRows);
    makePair(black, true);
    frames(10);
    Character* blackTwin = pair->getBlackEntity();
    Character* whiteTwin = pair->getWhiteEntity();
    expectNear(blackTwin->getPosition(), Vec2{200, 128}, 1.0f);
    blackTwin->setFacing(Direction::Right);
    const Vec2 from = blackTwin->getPosition();

    pair->show(true); // already shown: nothing
    EXPECT_TRUE(pair->getIsShowBlack());

    pair->flip(0.6f);
    EXPECT_FALSE(pair->getIsShowBlack());
    EXPECT_EQ(pair->getCurrentCharacter(), whiteTwin);
    // The mirror of (x, y) through the 768 x 384 map, facing the other way.
    expectNear(whiteTwin->getPosition(), Vec2{768 - from.x, 384 - from.y}, 0.01f);
    EXPECT_EQ(whiteTwin->getFacing(), Direction::Left);
    EXPECT_TRUE(whiteTwin->isVisible());
    EXPECT_TRUE(blackTwin->isVisible()); // still shrinking
    EXPECT_FALSE(pair->getIsPinned());
    frames(45);
    EXPECT_FLOAT_EQ(whiteTwin->getScaleY(), 1.0f);
    expectNear(whiteTwin->getPosition(), Vec2{568, 256}, 2.0f); // on the white ground
    expectHidden(pair, blackTwin);
    frames(30);
    expectHidden(pair, blackTwin);

    // Back again at once: the black twin returns mirrored from where the white
    // one stood.
    const Vec2 there = whiteTwin->getPosition();
    pair->flip(0.0f);
    EXPECT_TRUE(pair->getIsShowBlack());
    expectNear(blackTwin->getPosition(), Vec2{768 - there.x, 384 - there.y}, 0.01f);
    EXPECT_TRUE(blackTwin->isVisible());
    expectHidden(pair, whiteTwin);
    EXPECT_EQ(blackTwin->getFacing(), Direction::Right);
}

TEST_F(ShareControllerTest, GravityChangesOfEitherTwinReachTheOther)
{
    buildWorlds(kBlackRows, kWhiteRows);
    makePair(black, true);
    StatusComp* shown = pair->getBlackEntity()->getUnitStatus();
    StatusComp* hidden = pair->getWhiteEntity()->getUnitStatus();
    ASSERT_TRUE(shown && hidden);
    EXPECT_TRUE(shown->changeGravityDirection(Direction::Up));
    EXPECT_EQ(hidden->getGravityDirection(), Direction::Up);
    EXPECT_TRUE(hidden->changeGravityDirection(Direction::Down));
    EXPECT_EQ(shown->getGravityDirection(), Direction::Down);
}

TEST_F(ShareControllerTest, ASaveKeepsBothTwinsPlacesAndWhichIsShown)
{
    buildWorlds(kBlackRows, kWhiteRows);
    makePair(black, false);
    frames(5);
    const Vec2 shown = pair->getWhiteEntity()->getPosition();
    pair->getBlackEntity()->setFacing(Direction::Left);
    const VariantMap record = pair->getBlackEntity()->getSaveData().asValueMap();
    GameDataPtr saved = GameData::create(record);
    expectNear(saved->getVec2("recover_pos"), Vec2{768 - shown.x, 384 - shown.y}, 0.01f);
    expectNear(saved->getVec2("recover_pos_other"), shown, 0.01f);
    EXPECT_FALSE(saved->getBool("isShowBlack", true));
    EXPECT_TRUE(saved->getBool("cancontrol", false));
    EXPECT_EQ(saved->getString("facing"), "left");
    EXPECT_FALSE(saved->getBool("isUpSideDown", true));
}

} // namespace
} // namespace pw::test

namespace pw::test {
namespace {

// Section 1-1-1 as the game loads it, with the character factory in place.
class SharedLevelTest : public LevelFixture {
protected:
    void SetUp() override
    {
        LevelFixture::SetUp();
        CharacterFactory::install();
    }
    void TearDown() override
    {
        LevelFixture::TearDown();
        UnitLayer::setUnitFactory(nullptr);
    }
};

TEST_F(SharedLevelTest, TheFirstSectionPairsItsHeroesAndKeepsTheFlipLocked)
{
    Universe* universe = startLevel();
    ASSERT_TRUE(universe->getIsLoaded());
    auto* blackHero = dynamic_cast<Hero*>(universe->getBlackWorld()->getUnitLayer()->getHero());
    auto* whiteHero = dynamic_cast<Hero*>(universe->getWhiteWorld()->getUnitLayer()->getHero());
    ASSERT_TRUE(blackHero && whiteHero);
    ShareController* pair = blackHero->getShareController();
    ASSERT_NE(pair, nullptr);
    EXPECT_EQ(whiteHero->getShareController(), pair);
    EXPECT_EQ(pair->getCurrentCharacter(), blackHero);
    EXPECT_TRUE(blackHero->isVisible());
    EXPECT_FALSE(whiteHero->isVisible());
    step(120);
    EXPECT_EQ(blackHero->getCurrentState(), static_cast<int>(CharacterState::Idle));
    EXPECT_TRUE(blackHero->isOnGround());
    // The flip is this section's lesson: locked until its item is taken.
    EXPECT_EQ(blackHero->getFlipPermission(), -1);
    EXPECT_EQ(universe->flip(), 0);
    EXPECT_EQ(universe->getFlipCount(), 0);
}

} // namespace
} // namespace pw::test
