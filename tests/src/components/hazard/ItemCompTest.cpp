// Items: what a pick-up tells the game (skills to the hero controller, pieces
// to the universe), removal after a pick-up, the blur zone's passages, and
// pieces of an earlier attempt vanishing at level start.
#include "components/hazard/ItemComp.h"

#include <gtest/gtest.h>

#include <vector>

#include "skills/SkillMessages.h"
#include "src/components/hazard/HazardTestSupport.h"

namespace pw::test {
namespace {

class ItemCompTest : public HazardTest {
protected:
    // The pieces value defaults to 0, so only the tests that depend on it pass one.
    static GameDataPtr itemRecord(int type, int pieces = 0)
    {
        GameDataPtr data = GameData::create();
        data->putInt("ItemType", type);
        data->putInt("pieces", pieces);
        return data;
    }

    // The same record goes to the unit and to its item component, so both start from the same type
    // and pieces.
    Unit* makeItem(const Vec2& centre, const GameDataPtr& data)
    {
        Unit* unit = makeTriggerUnit(black, centre, data);
        if (unit) unit->addComp(ItemComp::create(data));
        return unit;
    }

    // These switches are static and outlive a single case. Clearing them just before the pick-up
    // means one found true afterwards was opened by it.
    static void lockSkills()
    {
        Hero::s_skillFlip = Hero::s_skillFlipGravity = Hero::s_skillCloned = Hero::s_skillBlurTerrain = false;
    }
};

TEST_F(ItemCompTest, APickUpReachesItsHandlerAndTheItemGoes)
{
    struct Case {
        int type;
        bool* skill; // the switch the hero controller opens, if any
    };
    const Case cases[] = {
        {ItemComp::kTypeFlip, &Hero::s_skillFlip},
        {ItemComp::kTypeFlipGravity, &Hero::s_skillFlipGravity},
        {ItemComp::kTypeClone, &Hero::s_skillCloned},
        {ItemComp::kTypePieces, nullptr},
        {0, nullptr}, // nobody answers type 0, but it is still picked up
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        buildWorlds(kFlat, kEmpty);
        Hero* hero = makeHero(black, Vec2{160, 64});
        // Each type carries pieces 2, not just the piece item. The check on the second piece below
        // therefore also shows that a skill item with the same value collects nothing.
        Unit* item = makeItem(Vec2{352, 96}, itemRecord(c.type, 2));
        ASSERT_TRUE(hero && item);
        lockSkills();
        recordItemEvents();
        // The ID is taken while the unit is still in the layer, because the pointer must not be
        // relied on once a frame has removed it.
        const int itemID = item->getEntityID();

        detect(item, DetectorChangedData::kEntered, hero);
        // One arrival gives two events for the same owner: 0 for the entry, then 2 for the
        // pick-up. Event 1, the departure, appears only in the blur zone test.
        const std::vector<ItemRecord> expected = {{c.type, 0, hero}, {c.type, 2, hero}};
        EXPECT_EQ(items, expected);
        if (c.skill) {
            EXPECT_TRUE(*c.skill);
        }
        EXPECT_EQ(UserDataManager::getInstance().getSecondPiecePicked(), c.type == ItemComp::kTypePieces);
        EXPECT_FALSE(UserDataManager::getInstance().getFirstPiecePicked());
        // A second arrival in the same step finds the item taken.
        detect(item, DetectorChangedData::kEntered, hero);
        EXPECT_EQ(items.size(), 2u);

        // Removal waits for the next frame, which is why the second arrival above could still be
        // posted on the item.
        EXPECT_TRUE(isInLayer(black, itemID));
        frames(1);
        EXPECT_FALSE(isInLayer(black, itemID));
        // The record belongs to the fixture and would otherwise carry this case's two events into
        // the next comparison.
        items.clear();
        restart();
    }
}

TEST_F(ItemCompTest, TheBlurZoneIsEnteredAndLeftUntilABlurIsMade)
{
    buildWorlds(kFlat, kEmpty);
    Hero* hero = makeHero(black, Vec2{160, 64});
    Unit* zone = makeItem(Vec2{352, 96}, itemRecord(ItemComp::kTypeBlurZone));
    ASSERT_TRUE(hero && zone);
    lockSkills();
    recordItemEvents();
    const int zoneID = zone->getEntityID();

    for (int pass = 0; pass < 2; ++pass) {
        detect(zone, DetectorChangedData::kEntered, hero);
        EXPECT_TRUE(Hero::s_skillBlurTerrain);
        detect(zone, DetectorChangedData::kLeft, hero);
        EXPECT_FALSE(Hero::s_skillBlurTerrain);
    }
    detect(zone, DetectorChangedData::kEntered, hero);
    // A message with false, sent while the hero is inside, must not use up the zone.
    BlurTerrainChangedData noBlur{false};
    Universe::getInstance()->postMessage(MessageId::BlurTerrainChanged, &noBlur);
    frames(1);
    EXPECT_TRUE(isInLayer(black, zoneID));

    BlurTerrainChangedData blur{true};
    Universe::getInstance()->postMessage(MessageId::BlurTerrainChanged, &blur);
    // Sent twice before a frame runs, the blur must still count as one pick-up.
    Universe::getInstance()->postMessage(MessageId::BlurTerrainChanged, &blur);
    EXPECT_TRUE(Hero::s_skillBlurTerrain); // the hero keeps the skill
    // Two passes give 0, 1, 0, 1; the third entry adds 0 and the blur adds a single 2. The blur
    // message is built from a flag alone, yet its event names the hero who had entered.
    const std::vector<ItemRecord> expected = {{4, 0, hero}, {4, 1, hero}, {4, 0, hero}, {4, 1, hero},
                                              {4, 0, hero}, {4, 2, hero}};
    EXPECT_EQ(items, expected);
    frames(1);
    EXPECT_FALSE(isInLayer(black, zoneID));
}

TEST_F(ItemCompTest, APieceCollectedBeforeIsGoneAtLevelStart)
{
    // Picked before the items exist, as they are checked against it at level start. With 2
    // collected, the item of 1 stays while those of 2 and 3 go.
    UserDataManager::getInstance().pickPieces(2);
    buildWorlds(kFlat, kEmpty);
    recordItemEvents();
    struct Case {
        int pieces;
        bool stays;
    };
    const Case cases[] = {{1, true}, {2, false}, {3, false}};
    std::vector<int> ids;
    for (const Case& c : cases) {
        // The number of IDs so far doubles as the case index, placing the pieces at x 96, 224 and
        // 352 and keeping ids in step with cases.
        Unit* piece = makeItem(Vec2{96.0f + 128.0f * static_cast<float>(ids.size()), 96}, itemRecord(7, c.pieces));
        ASSERT_NE(piece, nullptr);
        ids.push_back(piece->getEntityID());
    }
    frames(1);
    for (std::size_t i = 0; i < ids.size(); ++i) {
        EXPECT_EQ(isInLayer(black, ids[i]), cases[i].stays) << "pieces " << cases[i].pieces;
    }
    EXPECT_TRUE(items.empty()); // nothing was picked up now
}

} // namespace
} // namespace pw::test
