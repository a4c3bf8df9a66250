// Blocks coming and going: groups, mirroring into the other world, collision
// edges on exposed sides (also beside an opened cell), the tag notice, the
// load stages and the flip, and the bodies a terrain gives back when it goes.
#include "world/GameTerrain.h"

#include <gtest/gtest.h>

#include <functional>

#include "components/box/BoxFrameComp.h"
#include "engine/render/Sprite.h"
#include "physics/RigidbodyComp.h"
#include "tests/src/world/TerrainTestWorld.h"
#include "world/BlockGroup.h"
#include "world/BlockTag.h"
#include "world/Boundary.h"

namespace pw {
namespace {

using TerrainBlocksTest = test::TerrainTestWorld;

// Lays out small maps as rows of text, edits them and checks the groups, edges, notices and bodies
// that result. The last row of a map is y = 0, and a cell is 64 points wide and high. Block and
// tag edits take effect on groups, edges and notices at the next update of the world, so the tests
// call it before looking; load stages and flips are driven by messages posted to the Universe.
// GroupShape reduces a group to its origin and size, so whole lists can be compared at once.
struct GroupShape {
    Vec2 origin;
    Size size;
    bool operator==(const GroupShape&) const = default;
};

// Keeps the terrain's own order, so a comparison checks the sequence of groups as well as their
// shapes.
std::vector<GroupShape> groupsOf(const GameTerrain* terrain)
{
    std::vector<GroupShape> shapes;
    for (const BlockGroup* group : terrain->getBlockGroups()) shapes.push_back({group->getOriginCoord(), group->getBoxSize()});
    return shapes;
}

// A null block or one without a box frame counts as having no edge.
bool hasEdge(const GameBlock* block, Direction side)
{
    return block && block->getBoxFrame() && block->getBoxFrame()->getEdgeFixture(side) != nullptr;
}

TEST_F(TerrainBlocksTest, GroupsCoverPlainBlocksWidestFirstAndFollowRemovals)
{
    makeWorlds(5, 3);
    load(black, {
                    ".....",
                    "###..",
                    "####.",
                });
    GameTerrain* terrain = blackTerrain();
    EXPECT_EQ(groupsOf(terrain), (std::vector<GroupShape>{{{0, 0}, {4, 1}}, {{0, 1}, {3, 1}}}));
    const BlockGroup* bottom = terrain->getBlockGroups().front();
    EXPECT_EQ(bottom->getContentSize(), (Size{256, 64}));
    EXPECT_EQ(bottom->getPosition(), (Vec2{128, 32}));
    EXPECT_EQ(bottom->getColor(), Color3B::BLACK);
    // Grouped blocks draw no sprite of their own.
    for (GameBlock* block : terrain->getAllBlocks()) EXPECT_EQ(block->getSprite(), nullptr);

    terrain->removeBlock(Vec2{1, 0}, false);
    black->update(0.0f);
    EXPECT_EQ(groupsOf(terrain),
              (std::vector<GroupShape>{{{0, 0}, {1, 2}}, {{2, 0}, {2, 1}}, {{1, 1}, {2, 1}}}));

    // A block kept out of groups draws its own picture, in its cell's z.
    GameBlock* single = terrain->createBlock(Vec2{4, 2}, false);
    single->setCanGroup(false);
    black->update(0.0f);
    ASSERT_NE(single->getSprite(), nullptr);
    EXPECT_FALSE(terrain->isCoordInGroup(Vec2{4, 2}));
    EXPECT_EQ(single->getSprite()->getLocalZOrder(), 14);
    EXPECT_EQ(single->getSprite()->getPosition(), (Vec2{288, 160}));

    // Taking it away leaves the groups as they were, the same objects; a
    // grouped block kept out of groups afterwards still takes its group along.
    const std::vector<BlockGroup*> before = terrain->getBlockGroups();
    terrain->removeBlock(single, false);
    black->update(0.0f);
    EXPECT_EQ(terrain->getBlockGroups(), before);
    GameBlock* grouped = terrain->getBlockByCoord(Vec2{0, 0});
    grouped->setCanGroup(false);
    terrain->removeBlock(grouped, false);
    black->update(0.0f);
    EXPECT_FALSE(terrain->isCoordInGroup(Vec2{0, 0}));
    EXPECT_EQ(groupsOf(terrain), (std::vector<GroupShape>{{{2, 0}, {2, 1}}, {{0, 1}, {3, 1}}}));
}

// A change regroups only around itself, yet the cover is always the one a
// whole parse of the same grid gives, rectangle for rectangle, with sprites
// exactly on the blocks no group covers. The black terrain follows random
// changes frame by frame; the white one gets the same grid and a whole parse.
TEST_F(TerrainBlocksTest, RegroupingAroundAChangeGivesTheWholeParsesCover)
{
    constexpr int kWidth = 13;
    constexpr int kHeight = 9;
    makeWorlds(kWidth, kHeight);
    std::uint32_t seed = 12345;
    auto next = [&seed](int below) {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<int>((seed >> 8) % static_cast<std::uint32_t>(below));
    };
    std::vector<std::string> rows;
    for (int y = 0; y < kHeight; ++y) {
        std::string row;
        // Mostly solid, so that large groups form and break.
        for (int x = 0; x < kWidth; ++x) row += next(10) < 7 ? '#' : '.';
        rows.push_back(row);
    }
    load(black, rows);
    load(white, rows);
    GameTerrain* local = blackTerrain();
    GameTerrain* whole = whiteTerrain();
    for (int step = 0; step < 1000; ++step) {
        SCOPED_TRACE(step);
        const Vec2 cell{static_cast<float>(next(kWidth)), static_cast<float>(next(kHeight))};
        // A second cell toggled with a marked change, so that every frame regroups.
        const Vec2 toggle{static_cast<float>(next(kWidth)), static_cast<float>(next(kHeight))};
        GameTerrain* both[] = {local, whole};
        switch (next(5)) {
        case 0:
        case 1:
            for (GameTerrain* terrain : both) terrain->createBlock(cell, false);
            break;
        case 2:
            for (GameTerrain* terrain : both) terrain->removeBlock(cell, false);
            break;
        case 3:
            // Kept out of groups (or let back in) without being marked.
            for (GameTerrain* terrain : both) {
                if (GameBlock* block = at(terrain, cell.x, cell.y)) block->setCanGroup(!block->getCanGroup());
            }
            break;
        default:
            // Made and taken by hand, as components do.
            for (GameTerrain* terrain : both) {
                if (at(terrain, cell.x, cell.y)) terrain->forceRemoveBlock(at(terrain, cell.x, cell.y));
                else terrain->forceCreateBlock(cell);
            }
            break;
        }
        for (GameTerrain* terrain : both) {
            // Taking a groupable block, or adding one, always regroups.
            if (GameBlock* block = at(terrain, toggle.x, toggle.y)) {
                block->setCanGroup(true);
                terrain->removeBlock(block, false);
            } else {
                terrain->createBlock(toggle, false);
            }
        }
        black->update(0.0f);
        white->update(0.0f);
        whole->parseBlockGroups(nullptr);
        ASSERT_EQ(groupsOf(local), groupsOf(whole));
        for (GameBlock* block : local->getAllBlocks()) {
            const bool grouped = local->isCoordInGroup(block->getCoord());
            ASSERT_EQ(block->getSprite() == nullptr, grouped)
                << "block (" << block->getCoord().x << ", " << block->getCoord().y << ")";
            if (grouped) {
                ASSERT_TRUE(block->getCanGroup());
                ASSERT_TRUE(local->getGroupAtIndex(local->convertCoordToIndex(block->getCoord()))
                                ->isCoordIn(block->getCoord()));
            }
        }
    }
}

TEST_F(TerrainBlocksTest, MirroredChangesReachTheReverseCellOfTheOtherWorld)
{
    makeWorlds(4, 3);
    load(black, {"....", "....", "#..."});
    load(white, {"....", "....", "...."});
    GameTerrain* blackGround = blackTerrain();
    GameTerrain* whiteGround = whiteTerrain();

    // The reverse cell is counted from the opposite corner: in a 4 x 3 map (0, 0) maps to (4 - 1 -
    // 0, 3 - 1 - 0) = (3, 2). Its state is the opposite one, so a removal here makes a block
    // there.
    blackGround->removeBlock(Vec2{0, 0}, true);
    EXPECT_FALSE(blackGround->hasTerrain(Vec2{0, 0}));
    EXPECT_TRUE(whiteGround->hasTerrain(Vec2{3, 2}));

    blackGround->createBlock(Vec2{0, 0}, true);
    EXPECT_TRUE(blackGround->hasTerrain(Vec2{0, 0}));
    EXPECT_FALSE(whiteGround->hasTerrain(Vec2{3, 2}));

    // Mirroring leaves a reverse cell alone that is already as it should be.
    whiteGround->createBlock(Vec2{3, 2}, false);
    // The pointer is kept because hasTerrain alone could not tell an untouched block from a new
    // one in the same cell.
    GameBlock* kept = at(whiteGround, 3, 2);
    blackGround->removeBlock(Vec2{0, 0}, true);
    EXPECT_EQ(at(whiteGround, 3, 2), kept);
    EXPECT_EQ(whiteGround->getEntityCount(), 1u);
    // An empty cell removes nothing here or there.
    blackGround->removeBlock(Vec2{0, 0}, true);
    EXPECT_EQ(whiteGround->getEntityCount(), 1u);
}

TEST_F(TerrainBlocksTest, ExposedSidesCollideAndAnOpenedNeighbourExposesItsSide)
{
    makeWorlds(4, 2);
    load(black, {
                    "#...",
                    ".###",
                });
    GameTerrain* terrain = blackTerrain();
    GameBlock* left = at(terrain, 1, 0);
    GameBlock* middle = at(terrain, 2, 0);
    GameBlock* right = at(terrain, 3, 0);
    // Only the side against the middle block is covered; the left and upper cells are empty, and
    // the lower map border counts as open.
    EXPECT_FALSE(hasEdge(left, Direction::Right));
    EXPECT_TRUE(hasEdge(left, Direction::Left));
    EXPECT_TRUE(hasEdge(left, Direction::Up));
    EXPECT_TRUE(hasEdge(left, Direction::Down));
    EXPECT_FALSE(hasEdge(middle, Direction::Left));
    EXPECT_FALSE(hasEdge(middle, Direction::Right));
    // The block at (0, 1) is the next cell in memory, not the right neighbour.
    EXPECT_TRUE(hasEdge(right, Direction::Right));

    ASSERT_NE(left->getRigidbody(), nullptr);
    const b2Body* body = left->getRigidbody()->getBody();
    ASSERT_NE(body, nullptr);
    // The body sits at the centre of cell (1, 0), 64 + 32 = 96 across, once physics units are
    // turned back into points.
    EXPECT_EQ(RigidbodyComp::convertToPointVector(body->GetPosition()), (Vec2{96, 32}));
    EXPECT_EQ(body->GetType(), b2_staticBody);
    const b2Fixture* edge = left->getBoxFrame()->getEdgeFixture(Direction::Up);
    EXPECT_EQ(edge->GetFilterData().categoryBits, 1);
    // 14 is 2 + 4 + 8, which leaves out bit 1, the category the edge itself carries.
    EXPECT_EQ(edge->GetFilterData().maskBits, 14);
    EXPECT_FLOAT_EQ(edge->GetFriction(), 0.01f);

    // The tag opens the cell for its neighbours though the middle block stays, so both blocks
    // beside it gain the side that faces it.
    BlockTag* open = BlockTag::create(terrain, Vec2{2, 0});
    open->setAffectType(1);
    ASSERT_TRUE(terrain->addBlockTag(open));
    black->update(0.0f);
    EXPECT_TRUE(hasEdge(left, Direction::Right));
    EXPECT_TRUE(hasEdge(right, Direction::Left));
    // Its own block is not changed by the tag on its cell.
    EXPECT_FALSE(hasEdge(middle, Direction::Left));

    terrain->removeBlockTag(open);
    black->update(0.0f);
    EXPECT_FALSE(hasEdge(left, Direction::Right));

    terrain->removeBlock(middle, false);
    EXPECT_FALSE(hasEdge(left, Direction::Right)) << "changes wait for the next update";
    black->update(0.0f);
    EXPECT_TRUE(hasEdge(left, Direction::Right));
    EXPECT_TRUE(hasEdge(right, Direction::Left));
}

TEST_F(TerrainBlocksTest, TagChangesAreAnnouncedOncePerFrame)
{
    makeWorlds(3, 3);
    load(black, {"...", ".#.", "..."});
    GameTerrain* terrain = blackTerrain();
    int notices = 0;
    // The handler holds a reference to the local counter, so it has to be unsubscribed under the
    // same key before the test returns.
    black->subscribeMessage(this, MessageId::TerrainTagChanged, [&notices](GameMessage*) { ++notices; });

    BlockTag* first = BlockTag::create(terrain, Vec2{0, 0});
    BlockTag* second = BlockTag::create(terrain, Vec2{0, 0});
    EXPECT_TRUE(terrain->addBlockTag(first));
    EXPECT_TRUE(terrain->addBlockTag(second));
    EXPECT_FALSE(terrain->addBlockTag(first)) << "a tag is held once";
    // Columns run from 0 to 2 here, so 3 is the first one outside.
    EXPECT_FALSE(terrain->addBlockTag(BlockTag::create(terrain, Vec2{3, 0}))) << "outside the map";
    black->update(0.0f);
    // Two accepted tags before one update give a single notice, and the next update, with nothing
    // changed, gives none.
    EXPECT_EQ(notices, 1);
    black->update(0.0f);
    EXPECT_EQ(notices, 1);

    const std::vector<BlockTag*> tags = terrain->getBlockTags(Vec2{0, 0});
    ASSERT_EQ(tags.size(), 2u);
    // Tags of a cell come sorted by address, not by the order of adding; std::less guarantees a
    // total order for pointers, which a bare < does not.
    EXPECT_TRUE(std::less<const BlockTag*>()(tags[0], tags[1]));
    EXPECT_TRUE(terrain->getBlockTags(Vec2{1, 0}).empty());
    // The corners are given upper right first, and the area still covers (0, 0).
    EXPECT_EQ(terrain->getBlockTagsInArea(Vec2{2, 2}, Vec2{0, 0}).size(), 2u);

    terrain->removeBlockTag(first);
    // Removing a tag that is already gone has no effect, and the count rises by just one after the
    // update.
    terrain->removeBlockTag(first);
    black->update(0.0f);
    EXPECT_EQ(notices, 2);
    EXPECT_EQ(terrain->getBlockTags(Vec2{0, 0}), (std::vector<BlockTag*>{second}));
    black->unsubscribeAllMessages(this);
}

TEST_F(TerrainBlocksTest, LoadStagesAndFlipsShowOnlyTheCurrentWorldsTerrain)
{
    makeWorlds(4, 2);
    load(black, {"....", "#..."});
    load(white, {"....", "...#"});
    GameTerrain* blackGround = blackTerrain();
    GameTerrain* whiteGround = whiteTerrain();
    EXPECT_TRUE(blackGround->getIsInitBlocks());
    EXPECT_TRUE(blackGround->isVisible());
    EXPECT_FALSE(whiteGround->isVisible());
    EXPECT_EQ(whiteGround->getOpacity(), 0);

    LoadStageData loaded{1};
    // The results are read with no update in between, so the message must be handled inside this
    // call.
    Universe::getInstance()->postMessage(MessageId::MapLoadStatusChanged, &loaded);
    EXPECT_EQ(blackGround->getAnchorPoint(), Vec2::ANCHOR_MIDDLE);
    // Half of the 256 x 128 map: with a middle anchor the half turn leaves the map on the same
    // area.
    EXPECT_EQ(blackGround->getPosition(), (Vec2{128, 64}));
    EXPECT_FLOAT_EQ(blackGround->getRotation(), 0.0f);
    EXPECT_FLOAT_EQ(whiteGround->getRotation(), 180.0f);
    // Turned about the map centre, the white world's cell (3, 0) lies on
    // the black world's cell (0, 1).
    const Vec2 shown = whiteGround->getNodeToParentTransform().apply(whiteGround->convertCoordToPos(Vec2{3, 0}));
    EXPECT_TRUE(shown.fuzzyEquals(blackGround->getNodeToParentTransform().apply(Vec2{32, 96}), 0.01f));

    // With a second value of 1.0 the turn runs as actions on both terrains; with 0.0, as below,
    // the switch is complete on return and leaves no action on the white one.
    FlipWorldData turning{0, 1.0f};
    Universe::getInstance()->postMessage(MessageId::FlipWorld, &turning);
    EXPECT_GT(blackGround->getNumberOfRunningActions(), 0u);
    EXPECT_GT(whiteGround->getNumberOfRunningActions(), 0u);

    FlipWorldData atOnce{0, 0.0f};
    Universe::getInstance()->postMessage(MessageId::FlipWorld, &atOnce);
    EXPECT_FALSE(blackGround->isVisible());
    EXPECT_TRUE(whiteGround->isVisible());
    EXPECT_EQ(whiteGround->getOpacity(), 255);
    EXPECT_EQ(whiteGround->getNumberOfRunningActions(), 0u);

    FlipWorldData finished{1, 0.0f};
    // This later message must not bring the black terrain back.
    Universe::getInstance()->postMessage(MessageId::FlipWorld, &finished);
    EXPECT_FALSE(blackGround->isVisible());
}

TEST_F(TerrainBlocksTest, TheTerrainAnchorsJointsAndGivesBackEveryBodyWhenItGoes)
{
    makeWorlds(3, 2);
    load(black, {"#..", "##."});
    GameTerrain* terrain = blackTerrain();
    b2World* physics = black->getPhysicsSystem()->getWorld();
    ASSERT_NE(terrain->getAnchorBody(), nullptr);
    EXPECT_EQ(terrain->getAnchorBody()->GetType(), b2_staticBody);
    EXPECT_EQ(terrain->getBoundary()->getParent(), terrain);
    EXPECT_EQ(terrain->getBoundary()->getContentSize(), (Size{192, 128}));
    EXPECT_EQ(physics->GetBodyCount(), 4);

    // A block created over another replaces it: one block, and once rebuilt
    // one body per cell.
    GameBlock* replacement = terrain->forceCreateBlock(Vec2{0, 0});
    EXPECT_EQ(terrain->getEntityCount(), 3u);
    EXPECT_EQ(physics->GetBodyCount(), 3);
    replacement->updateSurface();
    EXPECT_EQ(physics->GetBodyCount(), 4);

    black->removeComp(terrain);
    EXPECT_EQ(black->getGameTerrain(), nullptr);
    EXPECT_EQ(physics->GetBodyCount(), 0);
}

} // namespace
} // namespace pw
