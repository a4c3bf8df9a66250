/*
 * Puts the game's process-wide singletons into the state a level needs and takes them back, so
 * that a benchmark can load or play a section without the game's own launch. A section scope comes
 * first and sets content, level and unit factory; its map names then go to loadWorlds, or a
 * running section has the universe build the current level in a scene. Since this state is shared,
 * scopes must end in the reverse of the order they began.
 */
#include "BenchSections.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "characters/CharacterFactory.h"
#include "data/ChapterLevelManager.h"
#include "data/SectionMaps.h"
#include "data/DataManager.h"
#include "engine/base/Log.h"
#include "engine/base/ReleasePool.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/platform/FileUtils.h"
#include "world/MapParser.h"
#include "world/UnitLayer.h"
#include "world/Universe.h"
#include "world/World.h"

namespace pw::bench {

const std::string& getContentDir()
{
    // Built on the first call and kept until the process ends, so callers may hold the reference.
    static const std::string dir = std::string(PW_SOURCE_DIR) + "/content/";
    return dir;
}

namespace {

std::filesystem::path selfDir()
{
    // The link names the running executable, so the result does not depend on the working
    // directory: build/bin/pw_bench gives build/bin. With the error_code a failed read becomes an
    // empty path instead of an exception.
    std::error_code ec;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::path{} : self.parent_path();
}

} // namespace

std::string getGameBinary()
{
    std::error_code ec;
    const std::filesystem::path game = selfDir() / "palewayfare";
    return std::filesystem::is_regular_file(game, ec) ? game.string() : std::string{};
}

std::string getBuiltAssetsDir()
{
    std::error_code ec;
    const std::filesystem::path assets = selfDir().parent_path() / "assets";
    return std::filesystem::is_directory(assets, ec) ? assets.string() + "/" : std::string{};
}

bool isInBuiltAssets(const Section& section)
{
    const std::string assets = getBuiltAssetsDir();
    if (assets.empty()) return false;
    std::error_code ec;
    const std::string stem = assets + "map/" + section.name;
    return std::filesystem::is_regular_file(stem + "_black.tmx", ec) &&
           std::filesystem::is_regular_file(stem + "_white.tmx", ec);
}

std::vector<Section> findShippedSections()
{
    std::vector<Section> sections;
    for (const SectionNumber& n : findSectionsWithBothMaps(getContentDir())) {
        sections.push_back(Section{n.chapter, n.level, n.section,
                                   ChapterLevelManager::getSectionName(n.chapter, n.level, n.section)});
    }
    return sections;
}

const std::string& getTestAssetsDir()
{
    static const std::string dir = std::string(PW_SOURCE_DIR) + "/tests/assets/";
    return dir;
}

std::vector<Section> findMovingPieceSections()
{
    // Level 1-6 of the tests: rafts, the elevator, floating platforms, glass,
    // the elastomer and the dominoes, each section its own piece.
    std::vector<Section> sections;
    for (const SectionNumber& n : findSectionsWithBothMaps(getTestAssetsDir())) {
        if (n.chapter != 1 || n.level != 6) continue;
        sections.push_back(Section{n.chapter, n.level, n.section,
                                   ChapterLevelManager::getSectionName(n.chapter, n.level, n.section)});
    }
    return sections;
}

void prepareContent()
{
    // The flag is set before the work, so later scopes return at once and leave search paths
    // changed since then alone.
    static bool ready = false;
    if (ready) return;
    ready = true;
    setLogLevel(LogLevel::Error);
    const std::string& content = getContentDir();
    FileUtils::getInstance().setSearchPaths({content, content + "res/", content + "animation/"});
    DataManager::getInstance()->load(content + "data/data.json", false);
}

SectionScope::SectionScope(const Section& section) : _section(section)
{
    prepareContent();
    ChapterLevelManager& levels = ChapterLevelManager::getInstance();
    // Read before the calls below replace them; the destructor has no other record of them.
    _savedChapter = levels.getCurrentChapter();
    _savedLevel = levels.getCurrentLevel();
    _savedFactory = UnitLayer::getUnitFactory();
    levels.setProgressSource(this);
    levels.setCurrentChapterLevel(section.chapter, section.level);
    // As the game's launch does: its characters, and the box components its triggers take.
    CharacterFactory::install();
}

SectionScope::~SectionScope()
{
    ChapterLevelManager& levels = ChapterLevelManager::getInstance();
    // The manager must let go of this object before it is gone.
    levels.setProgressSource(nullptr);
    levels.setCurrentChapterLevel(_savedChapter, _savedLevel);
    UnitLayer::setUnitFactory(_savedFactory);
}

std::string SectionScope::getMapFile(int world) const
{
    return ChapterLevelManager::getInstance().getStoryMapFileName(world, _section.chapter, _section.level,
                                                                 _section.section);
}

int SectionScope::getCheckPoint() const
{
    return ChapterLevelManager::getInstance().getMaxChapterLevelIndex();
}

// A scope on 1_6_3 answers 3 for chapter 1, level 6, and 1 for every other level.
int SectionScope::getSection(int chapter, int level) const
{
    return chapter == _section.chapter && level == _section.level ? _section.section : 1;
}

AssetsFirst::AssetsFirst(const std::string& folder)
{
    FileUtils& files = FileUtils::getInstance();
    _savedPaths = files.getSearchPaths();
    std::vector<std::string> paths = _savedPaths;
    // The slash is added only where it is missing: /tmp/small becomes /tmp/small/.
    paths.insert(paths.begin(), folder.ends_with('/') ? folder : folder + "/");
    files.setSearchPaths(paths);
}

AssetsFirst::~AssetsFirst()
{
    FileUtils::getInstance().setSearchPaths(_savedPaths);
}

TestAssetsFirst::TestAssetsFirst() : AssetsFirst(getTestAssetsDir()) {}

ScratchFolder::ScratchFolder(const std::string& prefix)
{
    std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
    // mkdtemp writes the chosen name over the six X's in place, so it needs a writable string. On
    // failure the path stays empty and the destructor removes nothing.
    if (mkdtemp(pattern.data())) path = pattern;
}

ScratchFolder::~ScratchFolder()
{
    std::error_code ec;
    if (!path.empty()) std::filesystem::remove_all(path, ec);
}

void loadWorlds(const std::string& blackMap, const std::string& whiteMap)
{
    Universe* universe = Universe::getInstance();
    World* white = World::create(WorldType::White);
    World* black = World::create(WorldType::Black);
    universe->setWorld(WorldType::White, white);
    universe->setWorld(WorldType::Black, black);
    white->load(whiteMap);
    black->load(blackMap);
    // Units wait until both maps are read and both worlds registered, so one made for the black
    // world can already find the white one. A world without a parser gets no units.
    if (black->getParser()) black->getParser()->loadUnits();
    if (white->getParser()) white->getParser()->loadUnits();
}

void dropWorlds()
{
    ReleasePool::getInstance().clear();
    Universe* universe = Universe::getInstance();
    for (WorldType type : {WorldType::Black, WorldType::White}) {
        if (World* world = universe->getWorld(type)) world->unload();
    }
    universe->setWorld(WorldType::White, nullptr);
    universe->setWorld(WorldType::Black, nullptr);
    // The second drain frees what unloading and detaching the worlds left in the pool.
    ReleasePool::getInstance().clear();
}

RunningSection::RunningSection()
{
    constexpr float kStep = 1.0f / 60.0f;
    scene = Scene::create();
    // Keeps the scene alive across pool drains until the destructor's release.
    scene->retain();
    Director::getInstance()->runWithScene(scene);
    Director::getInstance()->mainLoop(kStep);
    // Comes after one step of the loop, so the worlds are built into a scene the director has
    // already been given time to start.
    Universe::getInstance()->initialize(scene, GameMode::Normal);
    // Past the opening fade, so that nothing but the worlds runs.
    for (int i = 0; i < 60; ++i) Director::getInstance()->mainLoop(kStep);
}

RunningSection::~RunningSection()
{
    // The universe goes first, while its scene still stands; our own reference is given up only
    // after the director's reset, and the last drain frees what these steps left.
    Universe::getInstance()->resetForTesting();
    Director::getInstance()->reset();
    scene->release();
    ReleasePool::getInstance().clear();
}

} // namespace pw::bench
