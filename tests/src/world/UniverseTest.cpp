// The universe running section 1-1-1 headless: both worlds loaded and drawn on
// top of each other, the flip and what forbids it, the world order after it,
// the camera that frames the hero alike in both worlds and never shows past the
// map's sides, pause and the effect player.
#include <gtest/gtest.h>

#include <vector>

#include "data/DataManager.h"
#include "engine/actions/ActionInterval.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "framework/MessageId.h"
#include "persistence/UserDataManager.h"
#include "world/DecorationLayer.h"
#include "world/GameTerrain.h"
#include "src/world/LevelFixture.h"
#include "world/Unit.h"
#include "world/UnitLayer.h"
#include "world/Universe.h"
#include "world/World.h"
#include "world/WorldMessages.h"

namespace pw {
namespace {

using UniverseTest = test::LevelFixture;

// The map's edges against the screen's, in the root's parent space.
struct Edges {
    Rect map;
    Vec2 low;
    Vec2 high;
};

// The result is a snapshot, so take a new one after each camera move.
Edges edgesOf(Universe* universe)
{
    Node* root = universe->getRoot();
    const Director* director = Director::getInstance();
    // The bounding box is measured in the space of the root's parent. The screen's corners must go
    // through that same parent, not through the root, or the two could not be compared.
    return Edges{root->getBoundingBox(), root->getParent()->convertToNodeSpace(director->getVisibleOrigin()),
                 root->getParent()->convertToNodeSpace(director->getVisibleOrigin() + Vec2{director->getVisibleSize().width, director->getVisibleSize().height})};
}

// Across, the map always covers the screen; up and down the view may look at
// most one screen past the map (sky above it, ground below).
void expectMapAroundScreen(Universe* universe)
{
    const Edges e = edgesOf(universe);
    const float beyond = e.high.y - e.low.y;
    EXPECT_LE(e.map.getMinX(), e.low.x + 0.01f);
    EXPECT_GE(e.map.getMaxX(), e.high.x - 0.01f);
    EXPECT_LE(e.map.getMinY() - beyond, e.low.y + 0.01f);
    EXPECT_GE(e.map.getMaxY() + beyond, e.high.y - 0.01f);
}

Vec2 feetOnScreen(Unit* hero)
{
    return hero->getParent()->convertToWorldSpace(hero->getPosition());
}

float feetRestHeight()
{
    const Director* director = Director::getInstance();
    return director->getVisibleOrigin().y + Universe::kFeetRestShare * director->getVisibleSize().height;
}

TEST_F(UniverseTest, LoadsBothWorldsAsComplementsWithTheBlackWorldOnTop)
{
    Universe* universe = startLevel();
    ASSERT_TRUE(universe->getIsLoaded());
    World* black = universe->getBlackWorld();
    World* white = universe->getWhiteWorld();
    ASSERT_TRUE(black && white);
    GameTerrain* b = black->getGameTerrain();
    GameTerrain* w = white->getGameTerrain();
    ASSERT_TRUE(b && w);
    ASSERT_EQ(b->getMapWidth(), w->getMapWidth());
    ASSERT_GE(b->getMapWidth(), 40);
    ASSERT_GE(b->getMapHeight(), 23);
    int solid = 0;
    for (int y = 0; y < b->getMapHeight(); ++y) {
        for (int x = 0; x < b->getMapWidth(); ++x) {
            const Vec2 cell{static_cast<float>(x), static_cast<float>(y)};
            ASSERT_NE(b->hasTerrain(cell), w->hasTerrain(b->convertToReverseCoord(cell))) << x << "," << y;
            solid += b->hasTerrain(cell) ? 1 : 0;
        }
    }
    EXPECT_GT(solid, 0);
    EXPECT_EQ(universe->getCurrentWorld(), black);
    EXPECT_GT(black->getLocalZOrder(), white->getLocalZOrder());
    // The current world's terrain is drawn over its units; the other's under them.
    EXPECT_GT(b->getLocalZOrder(), black->getUnitLayer()->getLocalZOrder());
    EXPECT_LT(w->getLocalZOrder(), white->getUnitLayer()->getLocalZOrder());
    // Scenery of either world is drawn behind the current world's units: a
    // bush never hides the hero.
    for (World* world : {black, white}) {
        for (Node* scenery : {static_cast<Node*>(world->getBackDecorationLayer()),
                              static_cast<Node*>(world->getMiddleDecorationLayer()),
                              static_cast<Node*>(world->getFrontDecorationLayer())}) {
            ASSERT_NE(scenery, nullptr);
            EXPECT_LT(scenery->getLocalZOrder(), black->getUnitLayer()->getLocalZOrder());
        }
    }
    // The hero object makes one hero in each world.
    EXPECT_TRUE(black->getUnitLayer()->getHero());
    EXPECT_TRUE(white->getUnitLayer()->getHero());
    expectMapAroundScreen(universe);
}

TEST_F(UniverseTest, AFlipTurnsTheWorldsAndReordersThem)
{
    Universe* universe = startLevel();
    step(40); // past the opening fade
    std::vector<int> phases;
    int listener = 0;
    universe->subscribeMessage(&listener, MessageId::FlipWorld, [&phases](GameMessage* m) {
        phases.push_back(m->getData<FlipWorldData>()->phase);
    });
    ASSERT_EQ(universe->flip(), 1);
    EXPECT_TRUE(universe->getFlipping());
    EXPECT_EQ(universe->flip(), -1); // already turning: nothing changes
    step(70);
    EXPECT_FALSE(universe->getFlipping());
    EXPECT_EQ(universe->getFlipCount(), 1);
    EXPECT_EQ(phases, (std::vector<int>{0, 1}));
    World* white = universe->getWhiteWorld();
    EXPECT_EQ(universe->getCurrentWorld(), white);
    EXPECT_GT(white->getLocalZOrder(), universe->getBlackWorld()->getLocalZOrder());
    EXPECT_GT(white->getGameTerrain()->getLocalZOrder(), white->getUnitLayer()->getLocalZOrder());
    EXPECT_EQ(universe->getUniverseData().at("isFlip").asInt(), 1);
    expectMapAroundScreen(universe);
    universe->unsubscribeAllMessages(&listener);
}

TEST_F(UniverseTest, WithReducedMotionTheFlipCrossFadesAndTheWorldWaitsLess)
{
    UserDataManager::getInstance().setReducedMotion(true);
    Universe* universe = startLevel();
    step(40);
    ASSERT_EQ(universe->getFlipStyle(), Universe::FlipStyle::Fade);
    std::vector<float> durations;
    int listener = 0;
    universe->subscribeMessage(&listener, MessageId::FlipWorld, [&durations](GameMessage* m) {
        durations.push_back(m->getData<FlipWorldData>()->duration);
    });
    const float rotation = universe->getRoot()->getRotation();
    const Vec2 feet = feetOnScreen(universe->getCurrentHero());
    ASSERT_EQ(universe->flip(), 1);
    // No turn: the world is round at once, under a picture of the old view
    // that fades away; every layer swaps without a fade of its own.
    EXPECT_FLOAT_EQ(universe->getRoot()->getRotation(), rotation + 180.0f);
    EXPECT_EQ(durations, (std::vector<float>{0.0f}));
    Node* picture = universe->getScene()->getChildByName("fade flip");
    ASSERT_NE(picture, nullptr);
    step(12);
    EXPECT_TRUE(universe->getFlipping());
    EXPECT_GT(picture->getOpacity(), 0);
    EXPECT_LT(picture->getOpacity(), 255);
    step(13); // 0.4 s, where the turn takes a second
    EXPECT_FALSE(universe->getFlipping());
    EXPECT_EQ(universe->getCurrentWorld(), universe->getWhiteWorld());
    EXPECT_EQ(universe->getScene()->getChildByName("fade flip"), nullptr);
    EXPECT_EQ(durations.size(), 2u);
    EXPECT_NEAR(feetOnScreen(universe->getCurrentHero()).y, feet.y, 1.0f);
    universe->unsubscribeAllMessages(&listener);
}

TEST_F(UniverseTest, AFlipReferenceForbidsFlippingUntilItsEntityIsGone)
{
    Universe* universe = startLevel();
    step(40);
    GameEntity* box = GameEntity::create(universe->getBlackWorld());
    universe->retainFlipRef(box);
    // The query and the attempt must agree, and a refused attempt leaves the count at zero.
    EXPECT_EQ(universe->canFlip(), -1);
    EXPECT_EQ(universe->flip(), -1);
    EXPECT_EQ(universe->getFlipCount(), 0);
    // No release call is made: destroying the entity alone has to take its reference out of the
    // universe.
    delete box;
    EXPECT_EQ(universe->canFlip(), 1);
    EXPECT_TRUE(universe->getFlipRefs().empty());
}

TEST_F(UniverseTest, AnEntityHoldingTheFlipTwiceKeepsItUntilBothAreReleased)
{
    Universe* universe = startLevel();
    step(40);
    GameEntity* grower = GameEntity::create(universe->getBlackWorld());
    universe->releaseFlipRef(grower); // a release without a hold takes nothing
    universe->retainFlipRef(grower);
    universe->retainFlipRef(grower);
    universe->releaseFlipRef(grower);
    EXPECT_EQ(universe->canFlip(), -1);
    universe->releaseFlipRef(grower);
    EXPECT_EQ(universe->canFlip(), 1);
    universe->releaseFlipRef(grower);
    universe->retainFlipRef(grower);
    EXPECT_EQ(universe->canFlip(), -1) << "an extra release is not banked against a later hold";
    delete grower;
}

TEST_F(UniverseTest, TheHeroStandsAtOneHeightInBothWorldsAndTheTurnLeavesHerThere)
{
    Universe* universe = startLevel();
    step(40);
    const float width = Director::getInstance()->getVisibleSize().width;
    const Vec2 before = feetOnScreen(universe->getCurrentHero());
    EXPECT_NEAR(before.y, feetRestHeight(), 1.0f);
    ASSERT_EQ(universe->flip(), 1);
    // Half way through the turn the world spins about her feet: she keeps her
    // height and slides towards the mirrored place.
    step(30);
    EXPECT_NEAR(feetOnScreen(universe->getBlackWorld()->getUnitLayer()->getHero()).y, before.y, 1.0f);
    step(40);
    ASSERT_EQ(universe->getCurrentWorld(), universe->getWhiteWorld());
    // Her twin comes up where the map's mirror puts her, at the same height,
    // and the camera has nothing left to catch up.
    const Vec2 after = feetOnScreen(universe->getCurrentHero());
    EXPECT_NEAR(after.x, width - before.x, 1.0f);
    EXPECT_NEAR(after.y, before.y, 1.0f);
    step(30);
    EXPECT_NEAR(feetOnScreen(universe->getCurrentHero()).y, before.y, 1.0f);
    EXPECT_NEAR(feetOnScreen(universe->getCurrentHero()).x, after.x, 1.0f);
}

TEST_F(UniverseTest, TheCameraNeverShowsPastTheMapsSidesNorFarPastItsTopOrBottom)
{
    Universe* universe = startLevel();
    step(5);
    const Vec2 drags[] = {{100000, 0}, {-100000, 0}, {0, 100000}, {0, -100000}};
    for (const Vec2& drag : drags) {
        universe->dragRoot(drag);
        expectMapAroundScreen(universe);
    }
    // A drag far to the right puts the map's left edge on the screen's.
    universe->dragRoot(Vec2{100000, 0});
    const Edges e = edgesOf(universe);
    EXPECT_NEAR(e.map.getMinX(), e.low.x, 0.01f);
    // Left alone, the camera eases back to the hero and puts her feet back.
    universe->dragCameraStop();
    step(120);
    expectMapAroundScreen(universe);
    EXPECT_NEAR(feetOnScreen(universe->getCurrentHero()).y, feetRestHeight(), 1.0f);
}

TEST_F(UniverseTest, PauseWaitsForTheOpeningFadeAndStopsTheWorlds)
{
    Universe* universe = startLevel();
    universe->pauseGame();
    // The early request is not taken up, which is why the pause is asked for again once the fade
    // is over.
    EXPECT_FALSE(universe->getPaused()); // still fading in
    step(40);
    universe->pauseGame();
    ASSERT_TRUE(universe->getPaused());
    const float played = universe->getPlayTime();
    step(10);
    // Exact equality is right for a float here: a paused universe must add nothing at all to the
    // time.
    EXPECT_EQ(universe->getPlayTime(), played);
    EXPECT_EQ(universe->canFlip(), -1);
    universe->resumeGame();
    step(1);
    EXPECT_GT(universe->getPlayTime(), played);
}

// The two callbacks add 1 and 10, so the total tells which have run: 1 is the first alone, 10
// would be the second alone, 11 is both.
TEST_F(UniverseTest, ALevelEndAskedForDuringAFadeIsKeptAndRunsAfterIt)
{
    Universe* universe = startLevel();
    ASSERT_TRUE(universe->getTransforming()); // the opening fade
    int ran = 0;
    universe->transitionOut([&ran] { ++ran; });
    universe->transitionOut([&ran] { ran += 10; });
    step(30); // the opening fade ends; the first fade-out starts
    EXPECT_EQ(ran, 0);
    // Long enough for one fade-out but not two; the second request waits for the first to finish
    // instead of sharing its fade.
    step(70);
    EXPECT_EQ(ran, 1);
    step(70);
    EXPECT_EQ(ran, 11);
    EXPECT_FALSE(universe->getTransforming());
}

// A small orthogonal map of w x h tiles whose terrain is the rows given (top
// row first, '#' a block), with one object of an unknown kind.
std::string smallMap(int w, int h, const std::vector<std::string>& rows, bool withTerrain = true)
{
    std::string csv;
    for (int r = 0; r < h; ++r) {
        for (int c = 0; c < w; ++c) {
            // Rows that are missing or too short count as open, so an empty string is an open row
            // and an empty list an open map.
            const bool solid = r < static_cast<int>(rows.size()) && c < static_cast<int>(rows[r].size()) &&
                               rows[r][c] == '#';
            // 1 is the first tile of the tileset declared below, 0 an empty cell.
            csv += solid ? "1" : "0";
            // The cells form one list across the rows, so a row's end keeps its comma and only the
            // very last cell has none: an open 2 x 2 map gives 0,0, and then 0,0 on the next line.
            if (r != h - 1 || c != w - 1) csv += ",";
        }
        csv += "\n";
    }
    std::string xml = "<?xml version=\"1.0\"?>\n<map version=\"1.0\" orientation=\"orthogonal\" width=\"" +
                      std::to_string(w) + "\" height=\"" + std::to_string(h) +
                      "\" tilewidth=\"64\" tileheight=\"64\">\n"
                      " <tileset firstgid=\"1\" name=\"t\" tilewidth=\"64\" tileheight=\"64\"/>\n";
    // Without the layer the file is still a well-formed map that lacks only its terrain.
    if (withTerrain) {
        xml += " <layer name=\"terrain\" width=\"" + std::to_string(w) + "\" height=\"" + std::to_string(h) +
               "\">\n  <data encoding=\"csv\">\n" + csv + "</data>\n </layer>\n";
    }
    // The kind is given as a property called "name", and the object is written in every map so
    // that its unit can be counted.
    xml += " <objectgroup name=\"trigger\">\n  <object id=\"1\" x=\"64\" y=\"64\" width=\"64\" height=\"64\">\n"
           "   <properties><property name=\"name\" value=\"no_such_kind\"/></properties>\n  </object>\n"
           " </objectgroup>\n</map>\n";
    return xml;
}

TEST_F(UniverseTest, BadMapsAreLoggedAndTheLevelRunsOn)
{
    struct Case {
        const char* name;
        std::string black;
        std::string white;
        const char* logged;
    };
    // Rows run from the top, so the solid ones come last and cell (0, 0) is ground.
    const std::vector<std::string> ground{"", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "",
                                          std::string(40, '#'), std::string(40, '#')};
    // The black map is good in each case; only the white one is spoiled, each time in another way.
    const Case cases[] = {
        {"unreadable", smallMap(40, 23, ground), "not a map at all", "1_1_1_white.tmx"},
        {"sizes differ", smallMap(40, 23, ground), smallMap(41, 23, {}), "will not line up"},
        {"no terrain layer", smallMap(40, 23, ground), smallMap(40, 23, {}, false), "has no \"terrain\" layer"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        scratch.write("map/1_1_1_black.tmx", c.black);
        scratch.write("map/1_1_1_white.tmx", c.white);
        const LogLevel saved = getLogLevel();
        // Warnings must be let through, or the expected text would never reach the captured
        // stream. The former level is put back once the capture has ended.
        setLogLevel(LogLevel::Warning);
        testing::internal::CaptureStderr();
        Universe* universe = startLevel();
        step(30);
        const std::string log = testing::internal::GetCapturedStderr();
        setLogLevel(saved);
        EXPECT_TRUE(universe->getIsLoaded());
        EXPECT_NE(log.find(c.logged), std::string::npos) << log;
        // The black world still has its ground, and the object of an unknown
        // kind is there, made by the default recipe.
        ASSERT_NE(universe->getBlackWorld()->getGameTerrain(), nullptr);
        EXPECT_TRUE(universe->getBlackWorld()->getGameTerrain()->hasTerrain(Vec2{0, 0}));
        // These maps hold no hero object, so the unknown one is the only unit.
        EXPECT_EQ(universe->getBlackWorld()->getUnitLayer()->getAllUnits().size(), 1u);
        // The fixture's setup and teardown run once for the whole test, not once per case, so the
        // shared universe and director are reset by hand before the next pair of maps is loaded.
        universe->resetForTesting();
        Director::getInstance()->reset();
    }
}

TEST_F(UniverseTest, EffectActionsAreBuiltByNameAndCyclesStop)
{
    // No level is started: building an action needs only the loaded catalogue.
    Universe* universe = Universe::getInstance();
    EXPECT_EQ(universe->getEffectAction("no_such_action", 1.0f), nullptr);
    Action* dead = universe->getEffectAction("dead_a", 0.0f);
    ASSERT_NE(dead, nullptr);
    EXPECT_NEAR(dynamic_cast<FiniteTimeAction*>(dead)->getDuration(), 0.6, 1e-4);

    // A copy is edited and loaded back, since the catalogue in use is unloaded in between.
    Json::Value library = DataManager::getInstance()->getRoot();
    library["effects"]["actions"]["loop"] = Json::Value(Json::objectValue);
    library["effects"]["actions"]["loop"]["type"] = "sequence";
    // The sequence names itself as its only step, so building it would descend into "loop" again
    // and again without end.
    library["effects"]["actions"]["loop"]["sequence"].append("loop");
    DataManager::getInstance()->unload();
    DataManager::getInstance()->loadFromJson(library);
    EXPECT_EQ(universe->getEffectAction("loop", 1.0f), nullptr); // cut, not endless
}

} // namespace
} // namespace pw
