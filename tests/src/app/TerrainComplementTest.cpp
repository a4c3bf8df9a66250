// The sections where walls crumble, pillars drop, growers grow and deformers
// change shape, played through the game's own launch from their recorded
// keys: each ends as recorded, and after every frame the two worlds' grids are
// exact complements (cell (x, y) solid in one exactly when (W-1-x, H-1-y) is
// open in the other). The one exception is a stone wall standing sealed: its
// blocks are its own world's, laid over ground the other world keeps, so the
// wall stands in both worlds until it crumbles.
#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <set>
#include <sstream>
#include <string>

#include "app/AppDelegate.h"
#include "app/RunDriver.h"
#include "components/stone/StoneComp.h"
#include "engine/core/Director.h"
#include "engine/core/Scheduler.h"
#include "engine/platform/Application.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/PlatformBackend.h"
#include "engine/platform/ScratchDir.h"
#include "src/app/InProcessGame.h"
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

// Checks the grids after each frame's updates, from the level's first frame on.
class ComplementWatch final : public ApplicationDelegate {
public:
    ComplementWatch(app::LaunchOptions options, const RunDriver& driver) : _game(std::move(options)), _driver(driver) {}

    bool onLaunch() override
    {
        if (!_game.onLaunch()) return false;
        // After the universe's frame (priority 0) and every other update.
        Director::getInstance()->getScheduler()->scheduleUpdate(this, INT_MAX, false, [this](float) { check(); });
        return true;
    }
    void onEnterBackground() override { _game.onEnterBackground(); }
    void onEnterForeground() override { _game.onEnterForeground(); }
    void onExit() override
    {
        check();
        Director::getInstance()->getScheduler()->unscheduleUpdate(this);
        _game.onExit();
    }

    int checkedFrames = 0;
    std::string firstFault;

private:
    void check()
    {
        Universe* universe = Universe::getInstance();
        if (!universe->getIsLoaded()) return;
        // A run with a frame limit goes on past the level's end into what
        // follows it; only the replayed section is watched.
        if (_driver.getOutcome() != "running") return;
        ++checkedFrames;
        if (!firstFault.empty()) return;
        const std::string fault = complementFault();
        if (!fault.empty()) firstFault = "level frame " + std::to_string(universe->getLevelFrame()) + ": " + fault;
    }

    app::AppDelegate _game;
    const RunDriver& _driver;
};

struct Played {
    std::string outcome;
    int checkedFrames = 0;
    std::string firstFault;
};

Played play(test::ScratchDir& scratch, const std::string& replay)
{
    // The test sections over the assets as the build ships them.
    test::InProcessGame game({std::string(PW_SOURCE_DIR) + "/tests/assets", PW_BUILT_ASSETS_DIR},
                             scratch.path() + replay + "-data/");
    Played played;
    RunDriver::Options run;
    run.replayFile = std::string(PW_SOURCE_DIR) + "/tests/assets/replays/" + replay + ".txt";
    run.frameLimit = 2000;
    RunDriver driver(run);
    if (!driver.prepare()) {
        played.outcome = "not prepared: " + driver.getError();
        return played;
    }
    app::LaunchOptions launch;
    launch.startChapter = driver.getReplay().getChapter();
    launch.startLevel = driver.getReplay().getLevelNumber();
    launch.startSection = driver.getReplay().getSection();
    launch.runDriver = &driver;
    std::unique_ptr<PlatformBackend> backend = createHeadlessBackend();
    {
        ComplementWatch watch(launch, driver);
        Application application(watch, *backend);
        application.run(run.frameLimit);
        played.checkedFrames = watch.checkedFrames;
        played.firstFault = watch.firstFault;
    }
    played.outcome = driver.getOutcome();
    return played;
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
        const Played played = play(scratch, c.replay);
        EXPECT_EQ(played.outcome, c.outcome);
        EXPECT_GT(played.checkedFrames, 300);
        EXPECT_EQ(played.firstFault, "");
    }
}

} // namespace
} // namespace pw
