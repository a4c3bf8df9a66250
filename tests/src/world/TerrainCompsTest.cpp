// The unit components that work with the terrain: tags over a unit's footprint
// that follow it, tags placed cell by cell, and the strips of cells beside a
// unit's collision box.
#include <gtest/gtest.h>

#include "engine/base/RefPtr.h"
#include "components/box/BoxFrameComp.h"
#include "tests/src/world/TerrainTestWorld.h"
#include "world/BlockTag.h"
#include "world/BlockTagManager.h"
#include "world/TerrainQueryComp.h"
#include "world/TerrainTagComp.h"
#include "world/Unit.h"

namespace pw {
namespace {

class TerrainCompsTest : public test::TerrainTestWorld {
protected:
    void TearDown() override
    {
        // Units leave before their world, as the unit layer makes them.
        if (unit) unit->clearAllComps();
        unit.reset();
        TerrainTestWorld::TearDown();
    }

    // A unit in the black world whose collision box is `size` centred on
    // `position`.
    Unit* makeUnit(const Vec2& position, const Size& size)
    {
        unit = Unit::create(EntityType::Trigger);
        unit->initWithContext(black);
        Node* model = Node::create();
        model->setContentSize(size);
        model->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
        unit->addChild(model);
        unit->setModel(model);
        unit->setCollideSize(size);
        unit->setPosition(position);
        return unit.get();
    }

    static std::vector<Vec2> cellsOf(const GameTerrain* terrain, const std::vector<BlockTag*>& tags)
    {
        std::vector<Vec2> cells;
        for (const BlockTag* tag : tags) cells.push_back(terrain->convertIndexToCoord(tag->getIndex()));
        return cells;
    }

    static std::vector<Vec2> cellsOf(const std::vector<GameBlock*>& blocks)
    {
        std::vector<Vec2> cells;
        for (const GameBlock* block : blocks) cells.push_back(block->getCoord());
        return cells;
    }

    RefPtr<Unit> unit;
};

TEST_F(TerrainCompsTest, FootprintTagsFollowTheUnitAndItsTemplate)
{
    makeWorlds(5, 3);
    load(black, {".....", "#...#", "#####"});
    GameTerrain* terrain = blackTerrain();
    // 100 x 64 with its lower-left corner at (110, 64): cells (1, 1) and (2, 1).
    makeUnit(Vec2{160, 96}, Size{100, 64});
    auto* tags = TerrainTagComp::create();
    tags->getModelTag()->setAffectType(1);
    unit->addComp(tags);
    EXPECT_EQ(tags->getBoxSizeInCoord(), (Size{2, 1}));
    EXPECT_EQ(tags->getOriginInCoord(), (Vec2{1, 1}));
    EXPECT_EQ(cellsOf(terrain, terrain->getBlockTagsInArea(Vec2{0, 0}, Vec2{4, 2})),
              (std::vector<Vec2>{{1, 1}, {2, 1}}));
    for (const BlockTag* tag : terrain->getBlockTags(Vec2{1, 1})) {
        EXPECT_EQ(tag->getOwner(), unit.get());
        EXPECT_EQ(tag->getAffectType(), 1);
    }

    unit->setPosition(Vec2{224, 96});
    unit->updateAllComps(0.0f);
    EXPECT_EQ(cellsOf(terrain, terrain->getBlockTagsInArea(Vec2{0, 0}, Vec2{4, 2})),
              (std::vector<Vec2>{{2, 1}, {3, 1}}));

    // The template changes: the placed tags take it and the terrain rebuilds
    // the cells beside them, so the grass under the unit goes.
    black->update(0.0f);
    GameBlock* under = at(terrain, 3, 0);
    ASSERT_NE(under->getDecoration(Direction::Up), nullptr);
    tags->getModelTag()->setDesertBit(BlockTag::kDesertBottom);
    tags->updateBlockTags();
    black->update(0.0f);
    EXPECT_EQ(terrain->getBlockTags(Vec2{3, 1}).front()->getDesertBit(), BlockTag::kDesertBottom);
    EXPECT_EQ(under->getDecoration(Direction::Up), nullptr);

    unit->removeComp(tags);
    EXPECT_EQ(terrain->getBlockTagCount(), 0u);
}

TEST_F(TerrainCompsTest, ATagManagerPlacesCopiesOfItsTemplateCellByCell)
{
    makeWorlds(4, 2);
    load(black, {"....", "...."});
    GameTerrain* terrain = blackTerrain();
    makeUnit(Vec2{32, 32}, Size{64, 64});
    auto* manager = BlockTagManager::create();
    unit->addComp(manager);
    manager->getTemplateTag()->setAffectType(2);
    manager->getTemplateTag()->setOwner(unit.get());

    BlockTag* first = manager->addBlockTag(Vec2{1, 0});
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getAffectType(), 2);
    EXPECT_EQ(first->getOwner(), unit.get());
    ASSERT_NE(manager->addBlockTag(Vec2{1, 0}), nullptr);
    manager->addBlockTag(Vec2{2, 1});
    EXPECT_EQ(manager->addBlockTag(Vec2{4, 0}), nullptr) << "outside the map";
    EXPECT_EQ(terrain->getBlockTags(Vec2{1, 0}).size(), 2u);

    manager->removeBlockTag(Vec2{1, 0});
    EXPECT_TRUE(terrain->getBlockTags(Vec2{1, 0}).empty());
    EXPECT_EQ(manager->getPlacedTags().size(), 1u);
    unit->removeComp(manager);
    EXPECT_EQ(terrain->getBlockTagCount(), 0u);
}

TEST_F(TerrainCompsTest, SideQueriesLookAtTheStripBesideTheCollisionBox)
{
    makeWorlds(5, 3);
    load(black, {
                    "#####",
                    "#...#",
                    "#####",
                });
    GameTerrain* terrain = blackTerrain();
    makeUnit(Vec2{160, 96}, Size{100, 64}); // box from (110, 64) to (210, 128)
    auto* query = TerrainQueryComp::create();
    unit->addComp(query);
    struct Case {
        Direction direction;
        std::vector<Vec2> cells;
    };
    const Case cases[] = {
        {Direction::Right, {}},                 // (3, 1) is open
        {Direction::Up, {{1, 2}, {2, 2}}},      // a row as wide as the box
        {Direction::Down, {{1, 0}, {2, 0}}},
        {Direction::None, {}},                  // the box itself
    };
    for (const Case& c : cases) {
        EXPECT_EQ(cellsOf(query->getSideBlocks(c.direction, 1.0f)), c.cells) << static_cast<int>(c.direction);
    }
    // The distance also moves the probe up from the box's bottom edge.
    EXPECT_EQ(cellsOf(query->getSideBlocks(Direction::Right, 64.0f)), (std::vector<Vec2>{{4, 2}}));
    EXPECT_FALSE(query->isSideBoundary(Direction::Down, 1.0f));

    BlockTag* tag = BlockTag::create(terrain, Vec2{3, 1});
    terrain->addBlockTag(tag);
    EXPECT_EQ(query->getSideBlockTags(Direction::Right, 1.0f), (std::vector<BlockTag*>{tag}));

    // Resting on the map's bottom edge, the border is just below.
    unit->setPosition(Vec2{160, 32});
    EXPECT_TRUE(query->isSideBoundary(Direction::Down, 1.0f));
    EXPECT_FALSE(query->isSideBoundary(Direction::Up, 1.0f));
}

} // namespace
} // namespace pw
