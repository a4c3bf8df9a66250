// Whole sections where the terrain changes while it is played (boxes carving,
// stone walls, a stone circle's pillars, a grower, a deformer, the blur),
// from their recorded keys: after every frame, in both worlds, a block has a
// body exactly when one of its sides is exposed, and that body carries an edge
// on exactly the exposed sides.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "components/box/BoxFrameComp.h"
#include "engine/platform/ScratchDir.h"
#include "physics/RigidbodyComp.h"
#include "src/app/WatchedRun.h"
#include "world/GameBlock.h"
#include "world/GameTerrain.h"
#include "world/Universe.h"
#include "world/World.h"

namespace pw {
namespace {

constexpr Direction kSides[] = {Direction::Right, Direction::Up, Direction::Left, Direction::Down};

std::string describe(const char* world, const GameBlock* block, const std::string& what)
{
    std::ostringstream out;
    out << world << " block (" << block->getCoord().x << ", " << block->getCoord().y << ") " << what;
    return out.str();
}

// A terrain with cells still marked for its next update is left for a later
// frame: a change made after its update this frame is rebuilt in the next.
std::string bodyFault(const char* name, World* world)
{
    GameTerrain* terrain = world ? world->getGameTerrain() : nullptr;
    if (!terrain) return std::string(name) + " world has no terrain";
    if (terrain->hasPendingChanges()) return {};
    for (GameBlock* block : terrain->getAllBlocks()) {
        bool anyExposed = false;
        for (Direction side : kSides) anyExposed = anyExposed || block->isEdgeBoundary(side);
        const RigidbodyComp* rigidbody = block->getRigidbody();
        const bool hasBody = rigidbody && rigidbody->getBody();
        if (anyExposed != hasBody) return describe(name, block, anyExposed ? "is exposed and has no body" : "is surrounded and keeps a body");
        if (!hasBody) continue;
        for (Direction side : kSides) {
            const bool edge = block->getBoxFrame() && block->getBoxFrame()->getEdgeFixture(side);
            if (edge != block->isEdgeBoundary(side)) {
                return describe(name, block, std::string(edge ? "has an edge on a covered side " : "lacks the edge of exposed side ") +
                                                 std::to_string(static_cast<int>(side)));
            }
        }
    }
    return {};
}

std::string bodiesFault()
{
    Universe* universe = Universe::getInstance();
    std::string fault = bodyFault("black", universe->getBlackWorld());
    return fault.empty() ? bodyFault("white", universe->getWhiteWorld()) : fault;
}

TEST(TerrainBodiesTest, OnlyExposedBlocksHaveBodiesWhileTheTerrainChanges)
{
    struct Case {
        const char* name;
        std::string replay; // a file, or the text of one
        const char* outcome;
        bool testAssets;
    };
    const std::string source = PW_SOURCE_DIR;
    const Case cases[] = {
        {"1_6_1", source + "/content/replays/1_6_1.txt", "complete", false}, // a box carving the other world
        {"1_7_1", source + "/content/replays/1_7_1.txt", "complete", false}, // boxes into a pit and a notch
        {"1_5_5", source + "/tests/assets/replays/1_5_5.txt", "complete", true}, // a stone wall opened
        {"1_5_6", source + "/tests/assets/replays/1_5_6.txt", "complete", true}, // a stone circle's pillars
        {"1_5_7", source + "/tests/assets/replays/1_5_7.txt", "complete", true}, // a grower filling a pit
        {"1_5_8", source + "/tests/assets/replays/1_5_8.txt", "complete", true}, // a deformer's shapes
        // The blur made in its zone, then a flip through the carved floor.
        {"4_1_1",
         "palewayfare-replay 1\nlevel 4_1_1\n10 right down\n306 right up\n330 x down\n332 x up\n345 b down\n"
         "347 b up\n480 left down\n",
         "complete", true},
    };
    test::ScratchDir scratch;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string file = c.replay;
        if (file.starts_with("palewayfare-replay")) {
            file = scratch.path() + c.name + ".txt";
            std::ofstream(file) << c.replay;
        }
        std::vector<std::string> roots{PW_BUILT_ASSETS_DIR};
        if (c.testAssets) roots.insert(roots.begin(), source + "/tests/assets");
        const test::WatchedRun played =
            test::playWatched(roots, scratch.path() + c.name + "-data/", file, bodiesFault);
        EXPECT_EQ(played.outcome, c.outcome);
        EXPECT_GT(played.checkedFrames, 300);
        EXPECT_EQ(played.firstFault, "");
    }
}

} // namespace
} // namespace pw
