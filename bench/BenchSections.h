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

// While alive, the test sections (tests/assets) come first on the search path,
// over the content, as the tests put them; the paths before are put back.
class TestAssetsFirst {
public:
    TestAssetsFirst();
    ~TestAssetsFirst();
    TestAssetsFirst(const TestAssetsFirst&) = delete;
    TestAssetsFirst& operator=(const TestAssetsFirst&) = delete;

private:
    std::vector<std::string> _savedPaths;
};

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
