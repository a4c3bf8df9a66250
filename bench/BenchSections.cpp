#include "BenchSections.h"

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
#include "world/UnitLayer.h"
#include "world/Universe.h"

namespace pw::bench {

const std::string& getContentDir()
{
    static const std::string dir = std::string(PW_SOURCE_DIR) + "/content/";
    return dir;
}

namespace {

std::filesystem::path selfDir()
{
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

int SectionScope::getSection(int chapter, int level) const
{
    return chapter == _section.chapter && level == _section.level ? _section.section : 1;
}

TestAssetsFirst::TestAssetsFirst()
{
    FileUtils& files = FileUtils::getInstance();
    _savedPaths = files.getSearchPaths();
    std::vector<std::string> paths = _savedPaths;
    paths.insert(paths.begin(), getTestAssetsDir());
    files.setSearchPaths(paths);
}

TestAssetsFirst::~TestAssetsFirst()
{
    FileUtils::getInstance().setSearchPaths(_savedPaths);
}

RunningSection::RunningSection()
{
    constexpr float kStep = 1.0f / 60.0f;
    scene = Scene::create();
    scene->retain();
    Director::getInstance()->runWithScene(scene);
    Director::getInstance()->mainLoop(kStep);
    Universe::getInstance()->initialize(scene, GameMode::Normal);
    // Past the opening fade, so that nothing but the worlds runs.
    for (int i = 0; i < 60; ++i) Director::getInstance()->mainLoop(kStep);
}

RunningSection::~RunningSection()
{
    Universe::getInstance()->resetForTesting();
    Director::getInstance()->reset();
    scene->release();
    ReleasePool::getInstance().clear();
}

} // namespace pw::bench
