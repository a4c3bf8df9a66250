// What the whole-game benchmarks share: the sections shipped in the source tree
// (found at run time, since chapters grow while the benchmarks stay), the content
// they read, and a scope that makes one section the level being played.
#pragma once

#include <string>
#include <vector>

#include "data/ChapterLevelManager.h"

namespace pw {
class Scene;
class UnitFactory;
}

namespace pw::bench {

struct Section {
    int chapter = 0;
    int level = 0;
    int section = 0;
    std::string name; // "C_L_S", as the command line and the map files spell it
};

// content/ of the source tree, with a trailing slash.
const std::string& getContentDir();

// build/bin/palewayfare beside this benchmark, and build/assets as the build
// ships them (its catalogue scrambled, as the game reads it); empty when missing.
std::string getGameBinary();
std::string getBuiltAssetsDir();

// Whether build/assets holds both maps of `section`: one added to content/ since
// palewayfare was last built is not there yet, and the game would show the title.
bool isInBuiltAssets(const Section& section);

// Every C_L_S with both a black and a white map under content/map, in story order.
std::vector<Section> findShippedSections();
// tests/assets/ of the source tree (the sections the tests play), with a
// trailing slash; and its sections of the level that holds the moving pieces.
const std::string& getTestAssetsDir();
std::vector<Section> findMovingPieceSections();

// The shipped content, the catalogue and quiet logs, once per process.
void prepareContent();

// While alive, `section` is the current level of the chapter-level manager and
// map objects become the game's characters, as in a run of the game. On
// destruction progress comes from the user data store again and the previous
// level and unit factory are put back.
class SectionScope final : private ChapterLevelManager::ProgressSource {
public:
    explicit SectionScope(const Section& section);
    ~SectionScope() override;
    SectionScope(const SectionScope&) = delete;
    SectionScope& operator=(const SectionScope&) = delete;

    std::string getMapFile(int world) const;

private:
    int getCheckPoint() const override;
    int getSection(int chapter, int level) const override;

    Section _section;
    int _savedChapter = 0;
    int _savedLevel = 0;
    UnitFactory* _savedFactory = nullptr;
};

// While alive, `folder` comes first on the search path, over the content; the
// paths before are put back.
class AssetsFirst {
public:
    explicit AssetsFirst(const std::string& folder);
    ~AssetsFirst();
    AssetsFirst(const AssetsFirst&) = delete;
    AssetsFirst& operator=(const AssetsFirst&) = delete;

private:
    std::vector<std::string> _savedPaths;
};

// The test sections (tests/assets) first, as the tests put them.
class TestAssetsFirst : public AssetsFirst {
public:
    TestAssetsFirst();
};

// A fresh folder under the system's temporary one, removed with this object;
// `path` (without a trailing slash) is empty when none could be made.
struct ScratchFolder {
    explicit ScratchFolder(const std::string& prefix);
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    std::string path;
};

// Reads and builds a section as a level's load does: both maps into two new
// worlds of the universe, then the units of both.
void loadWorlds(const std::string& blackMap, const std::string& whiteMap);

// Tears down what loadWorlds built, in the game's order: the release pool is
// drained while the worlds still stand (a trigger the map made but nothing
// kept would otherwise reach a freed terrain on its way out), and each world
// is unloaded before it goes.
void dropWorlds();

// The current section running in a scene, as the game scene runs it, past its
// opening fade; torn down as leaving a level is.
struct RunningSection {
    RunningSection();
    ~RunningSection();
    RunningSection(const RunningSection&) = delete;
    RunningSection& operator=(const RunningSection&) = delete;
    Scene* scene = nullptr;
};

} // namespace pw::bench
