// The blur in section 4-1-1: refused outside its zone, made inside it (the
// square of air beside her marked, its twin carving the white floor over the
// cavity), moved one cell back when the first square is taken, given back by a
// second press unless she stands in the carved cells or a box fills them, and
// kept by a level save in the world it was made in.
#include "skills/BlurTerrainController.h"

#include <gtest/gtest.h>

#include <vector>

#include "framework/GameMessage.h"
#include "persistence/SaveLoadSystem.h"
#include "persistence/UserDataManager.h"
#include "skills/SkillMessages.h"
#include "src/skills/SkillTestSupport.h"
#include "world/BlockTag.h"
#include "world/GameTerrain.h"
#include "world/World.h"

namespace pw::test {
namespace {

// 4-1-1: the blur zone's middle (column 20) and the white cells the blur made
// there carves: the floor over the cavity, two wide and two high.
constexpr float kZoneX = 1290.0f;
const std::vector<Vec2> kCarvedWhiteCells = {{27, 18}, {28, 18}, {27, 19}, {28, 19}};

class BlurTerrainControllerTest : public SkillLevelTest {
protected:
    void SetUp() override
    {
        SkillLevelTest::SetUp();
        Universe::getInstance()->subscribeMessage(this, MessageId::BlurTerrainChanged, [this](GameMessage* message) {
            records.push_back(*message->getData<BlurTerrainChangedData>());
        });
    }

    void TearDown() override
    {
        Universe::getInstance()->unsubscribeAllMessages(this);
        SkillLevelTest::TearDown();
    }

    static BlurTerrainController* blur() { return skills()->getBlurTerrainController(); }
    static GameTerrain* terrainOf(WorldType type) { return Universe::getInstance()->getWorld(type)->getGameTerrain(); }

    static int carvedCells()
    {
        int carved = 0;
        for (const Vec2& cell : kCarvedWhiteCells) carved += terrainOf(WorldType::White)->hasTerrain(cell) ? 0 : 1;
        return carved;
    }

    static int blurObjects(WorldType type)
    {
        int count = 0;
        for (Unit* unit : Universe::getInstance()->getWorld(type)->getUnitLayer()->getAllUnits()) {
            count += unit->getData() && unit->getData()->getString("name") == BlurTerrainController::kTriggerName;
        }
        return count;
    }

    std::vector<BlurTerrainChangedData> records;
};

TEST_F(BlurTerrainControllerTest, OutsideItsZoneTheKeyIsRefusedInsideItTheBlurIsMade)
{
    Universe* universe = enter(4, 1);
    universe->onBlurKey();
    EXPECT_FALSE(blur()->hasBlur());
    EXPECT_EQ(cuesShowing(), 1);
    EXPECT_EQ(soundCount(refusalcue::kSound), 1u);

    walkTo(kZoneX);
    ASSERT_TRUE(Hero::s_skillBlurTerrain) << "the zone opens the blur while she stands in it";
    universe->onBlurKey();
    ASSERT_TRUE(blur()->hasBlur());
    EXPECT_EQ(soundCount("blur"), 1u);
    EXPECT_EQ(UserDataManager::getInstance().getBlurTerrainTimes(4), 1);
    EXPECT_EQ(UserDataManager::getInstance().getRecordDataString(4, 8), "1");
    EXPECT_EQ(carvedCells(), 4);
    EXPECT_EQ(blurObjects(WorldType::Black), 1);
    EXPECT_EQ(blurObjects(WorldType::White), 1);
    // The marked air is open ground for the tags, not solid.
    for (BlockTag* tag : terrainOf(WorldType::Black)->getBlockTagsInArea(Vec2{19, 4}, Vec2{20, 5})) {
        EXPECT_EQ(tag->getAffectType(), 1);
    }
    ASSERT_EQ(records.size(), 1u);
    EXPECT_TRUE(records[0].hasBlur);
    EXPECT_TRUE(records[0].isCurrentBlack);
    EXPECT_FLOAT_EQ(records[0].blurPos.x, 1280.0f);
    EXPECT_FLOAT_EQ(records[0].blurPos.y, 320.0f);

    // The zone goes once the blur is made, and the skill stays with her.
    step(2);
    walkTo(kZoneX + 300.0f);
    EXPECT_TRUE(Hero::s_skillBlurTerrain);
}

TEST_F(BlurTerrainControllerTest, PressedAgainItGivesTheTerrainBack)
{
    Universe* universe = enter(4, 1);
    walkTo(kZoneX);
    universe->onBlurKey();
    ASSERT_TRUE(blur()->hasBlur());
    const std::size_t tags = terrainOf(WorldType::White)->getBlockTagCount();
    universe->onBlurKey();
    EXPECT_FALSE(blur()->hasBlur());
    EXPECT_EQ(carvedCells(), 0);
    EXPECT_EQ(blurObjects(WorldType::Black), 0);
    EXPECT_EQ(blurObjects(WorldType::White), 0);
    EXPECT_LT(terrainOf(WorldType::White)->getBlockTagCount(), tags);
    ASSERT_EQ(records.size(), 2u);
    EXPECT_FALSE(records[1].hasBlur);
    // Given back, not made: one use counted.
    EXPECT_EQ(UserDataManager::getInstance().getBlurTerrainTimes(4), 1);

    // Made again and left for a while, so that only the layers hold the pair
    // when it is given back.
    universe->onBlurKey();
    ASSERT_TRUE(blur()->hasBlur());
    step(30);
    universe->onBlurKey();
    EXPECT_FALSE(blur()->hasBlur());
    EXPECT_EQ(carvedCells(), 0);
    EXPECT_EQ(blurObjects(WorldType::Black), 0);
    EXPECT_EQ(blurObjects(WorldType::White), 0);
    step(2);
    universe->onBlurKey();
    EXPECT_TRUE(blur()->hasBlur()) << "the blur is made again where she stands";
    EXPECT_EQ(carvedCells(), 4);
    // Given back before the level goes, as the fixture frees a pair made in
    // its last frame only after the worlds.
    universe->onBlurKey();
    EXPECT_FALSE(blur()->hasBlur());
}

TEST_F(BlurTerrainControllerTest, ATakenSquareMovesOneCellBackAndTwoTakenMakeNothing)
{
    Universe* universe = enter(4, 1);
    walkTo(kZoneX);
    GameTerrain* black = terrainOf(WorldType::Black);
    // Facing right from column 20: the first square is columns 19-20, the
    // one behind it 18-19.
    ASSERT_EQ(static_cast<int>(black->convertPosToCoord(hero()->getPosition()).x), 20);
    black->createBlock(Vec2{20, 5}, false);
    universe->onBlurKey();
    ASSERT_TRUE(blur()->hasBlur());
    EXPECT_FLOAT_EQ(blur()->getBlurRecord().blurPos.x, 1216.0f);
    universe->onBlurKey();
    ASSERT_FALSE(blur()->hasBlur());

    black->createBlock(Vec2{18, 4}, false);
    universe->onBlurKey();
    EXPECT_FALSE(blur()->hasBlur());
    EXPECT_EQ(UserDataManager::getInstance().getBlurTerrainTimes(4), 1);
    EXPECT_EQ(cuesShowing(), 1);
}

TEST_F(BlurTerrainControllerTest, StandingInTheCarvedCellsOrABoxInThemKeepsTheBlur)
{
    Universe* universe = enter(4, 1);
    walkTo(kZoneX);
    universe->onBlurKey();
    ASSERT_TRUE(blur()->hasBlur());
    // Her white twin, were she shown, would stand in the hole.
    Hero* twin = dynamic_cast<Hero*>(Universe::getHeroOf(universe->getWhiteWorld()));
    ASSERT_NE(twin, nullptr);
    GameTerrain* white = terrainOf(WorldType::White);
    const Vec2 saved = twin->getPosition();
    twin->setPosition(white->convertCoordToPos(Vec2{27, 18}));
    EXPECT_FALSE(blur()->canBlurWithHero(twin));
    twin->setPosition(saved);
    EXPECT_TRUE(blur()->canBlurWithHero(twin));

    // A box pushed into the hole stands where the floor would come back.
    BlockTag* box = BlockTag::create(white, Vec2{28, 19});
    box->setIsBlockPushing(true);
    box->setAffectType(2);
    ASSERT_TRUE(white->addBlockTag(box));
    universe->onBlurKey();
    EXPECT_TRUE(blur()->hasBlur());
    EXPECT_EQ(cuesShowing(), 1);
    white->removeBlockTag(box);
    universe->onBlurKey();
    EXPECT_FALSE(blur()->hasBlur());
}

TEST_F(BlurTerrainControllerTest, ASavedBlurOfTheWhiteWorldComesBackThereAtItsPlace)
{
    Universe* universe = enter(4, 1);
    Hero::s_skillBlurTerrain = true;
    // From the start she flips to the white world's floor and blurs there.
    universe->onFlipKey();
    step(90);
    ASSERT_EQ(universe->getCurrentWorldType(), WorldType::White);
    universe->onBlurKey();
    ASSERT_TRUE(blur()->hasBlur());
    const BlurTerrainChangedData made = blur()->getBlurRecord();
    EXPECT_FALSE(made.isCurrentBlack);
    universe->saveGame();
    universe->cleanSaveData(false);
    // A frame on, as leaving a level always is: nothing made this frame is
    // still waiting in the release pool when the worlds go.
    step(1);
    universe->resetForTesting();
    Director::getInstance()->reset();

    universe->willRecover();
    universe = enter(4, 1);
    ASSERT_TRUE(blur()->hasBlur());
    EXPECT_FALSE(blur()->getBlurRecord().isCurrentBlack);
    EXPECT_FLOAT_EQ(blur()->getBlurRecord().blurPos.x, made.blurPos.x);
    EXPECT_FLOAT_EQ(blur()->getBlurRecord().blurPos.y, made.blurPos.y);
    EXPECT_EQ(blurObjects(WorldType::White), 1);
    EXPECT_EQ(blurObjects(WorldType::Black), 1);
    // Its twin carves the black ground under the mirrored square.
    GameTerrain* black = terrainOf(WorldType::Black);
    const Vec2 mirrored = black->convertPosToCoord(
        Vec2{black->getMapSizeInPoints().width - made.blurPos.x, black->getMapSizeInPoints().height - made.blurPos.y});
    EXPECT_FALSE(black->hasTerrain(mirrored));
}

} // namespace
} // namespace pw::test
