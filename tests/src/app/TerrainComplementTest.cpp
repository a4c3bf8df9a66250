// The sections where walls crumble, pillars drop, growers grow and deformers
// change shape, played through the game's own launch from their recorded
// keys: each ends as recorded, and after every frame the two worlds' grids are
// exact complements (cell (x, y) solid in one exactly when (W-1-x, H-1-y) is
// open in the other). The one exception is a stone wall standing sealed: its
// blocks are its own world's, laid over ground the other world keeps, so the
// wall stands in both worlds until it crumbles.
#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>

#include "components/stone/StoneComp.h"
#include "engine/platform/ScratchDir.h"
#include "src/app/WatchedRun.h"
#include "world/GameTerrain.h"
#include "world/UnitLayer.h"
#include "world/Universe.h"
#include "world/World.h"

namespace pw {
namespace {

// Cells a sealed stone wall holds, by world: solid in both worlds by design.
std::set<int> wallCells(World* world)
{
    std::set<int> cells;
    UnitLayer* layer = world ? world->getUnitLayer() : nullptr;
    GameTerrain* terrain = world ? world->getGameTerrain() : nullptr;
    if (!layer || !terrain) return cells;
    for (Unit* unit : layer->getAllUnits()) {
        auto* wall = unit->getComp<StoneComp>();
        if (!wall) continue;
        for (const auto* list : {&wall->getBlocks(), &wall->getRemovedBlocks()}) {
            for (const RefPtr<GameBlock>& block : *list) {
                if (terrain->getBlockByCoord(block->getCoord()) == block.get()) {
                    cells.insert(terrain->convertCoordToIndex(block->getCoord()));
                }
            }
        }
    }
    return cells;
}

// The first cell where the grids are not complements, described; empty when
// they are.
std::string complementFault()
{
    Universe* universe = Universe::getInstance();
    World* black = universe->getBlackWorld();
    World* white = universe->getWhiteWorld();
    GameTerrain* b = black ? black->getGameTerrain() : nullptr;
    GameTerrain* w = white ? white->getGameTerrain() : nullptr;
    if (!b || !w) return "a world has no terrain";
    if (b->getMapWidth() != w->getMapWidth() || b->getMapHeight() != w->getMapHeight()) return "the maps differ in size";
    const std::set<int> blackWall = wallCells(black);
    const std::set<int> whiteWall = wallCells(white);
    int faults = 0;
    std::ostringstream first;
    for (int y = 0; y < b->getMapHeight(); ++y) {
        for (int x = 0; x < b->getMapWidth(); ++x) {
            const Vec2 cell{static_cast<float>(x), static_cast<float>(y)};
            const Vec2 reverse = b->convertToReverseCoord(cell);
            const bool inBlack = b->hasTerrain(cell);
            const bool inWhite = w->hasTerrain(reverse);
            if (inBlack != inWhite) continue;
            const bool walled = inBlack && (blackWall.count(b->convertCoordToIndex(cell)) != 0 ||
                                            whiteWall.count(w->convertCoordToIndex(reverse)) != 0);
            if (walled) continue;
            if (faults++ == 0) {
                first << "black cell (" << x << ", " << y << ") and white (" << reverse.x << ", " << reverse.y
                      << ") are both " << (inBlack ? "solid" : "open");
            }
        }
    }
    if (faults == 0) return {};
    return std::to_string(faults) + " cell(s), first " + first.str();
}

TEST(TerrainComplementTest, ShapingSectionsStayComplementaryEveryFrame)
{
    struct Case {
        const char* replay;
        const char* outcome;
    };
    const Case cases[] = {
        {"1_5_5", "complete"},       // a stone wall opened by its switch
        {"1_5_6", "complete"},       // under a stone circle while its pillars are up
        {"crush_1_5_6", "dead"},     // standing under a pillar as it drops
        {"1_5_7", "complete"},       // a grower filling a pit, mirrored into white
        {"1_5_8", "complete"},       // a deformer changing shape
    };
    test::ScratchDir scratch;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.replay);
        const test::WatchedRun played =
            test::playWatched({std::string(PW_SOURCE_DIR) + "/tests/assets", PW_BUILT_ASSETS_DIR},
                              scratch.path() + c.replay + "-data/",
                              std::string(PW_SOURCE_DIR) + "/tests/assets/replays/" + c.replay + ".txt", complementFault);
        EXPECT_EQ(played.outcome, c.outcome);
        EXPECT_GT(played.checkedFrames, 300);
        EXPECT_EQ(played.firstFault, "");
    }
}

} // namespace
} // namespace pw
