// The story's structure: four chapters of eight levels, each level cut into
// sections that exist as long as both of their map files exist. Holds the
// level being played or pointed at, and names its maps; progress itself
// (check point, section reached) is read afresh from the user data every time.
#pragma once

#include <string>

namespace pw {

class ChapterLevelManager {
public:
    // Where the player's progress comes from; the user data store unless a
    // caller (a tool, a test) puts its own in.
    class ProgressSource {
    public:
        virtual ~ProgressSource() = default;
        // The farthest chapter-level index reached (1 for a new player).
        virtual int getCheckPoint() const = 0;
        // The section to start the level from; 0 when the level lies beyond the check point.
        virtual int getSection(int chapter, int level) const = 0;
    };

    // Created on first use and never destroyed, so that other singletons may
    // still ask it about the current level while the process shuts down.
    static ChapterLevelManager& getInstance();

    ChapterLevelManager(const ChapterLevelManager&) = delete;
    ChapterLevelManager& operator=(const ChapterLevelManager&) = delete;
    virtual ~ChapterLevelManager() = default;

    // Every conversion below goes through these, never the fields, so that a
    // different chapter length changes all of them at once.
    virtual int getMaxChapterLevelIndex() const { return _maxChapterLevelIndex; }
    virtual int getMaxChapter() const { return _maxChapter; }
    virtual int getMaxLevel() const { return _maxLevel; }
    virtual int getCurrentChapter() const { return _currentChapter; }
    virtual int getCurrentLevel() const { return _currentLevel; }

    // Null returns to the user data store. The source must outlive its use.
    void setProgressSource(const ProgressSource* source) { _progress = source; }

    // index = level + maxLevel * (chapter - 1). Out-of-range input gives
    // out-of-range numbers (index 33 is chapter 5, level 1; index 0 is
    // chapter 1, level 0), never a wrapped-around one.
    int convertChapterLevelToIndex(int chapter, int level) const;
    int convertIndexToChapter(int index) const;
    int convertIndexToLevel(int index) const;
    void convertIndexToChapterLevel(int index, int& chapter, int& level) const;

    int getSectionByChapterLevel(int chapter, int level) const;
    int getCurrentSection() const;
    int getCurrentChapterLevelIndex() const;
    int getNextChapter() const;
    int getNextLevel() const;

    int getLatestChapterLevelIndex() const;
    int getLatestChapter() const;
    int getLatestLevel() const;
    // The level before the latest one.
    int getCompletedChapter() const;
    int getCompletedLevel() const;

    // "C_L_S", the name a section goes by in files, replays and results.
    static std::string getSectionName(int chapter, int level, int section);
    std::string getCurrentSectionName() const;
    // "level C_L_S: its maps <black> and <white> are missing", for a section
    // that cannot be entered.
    std::string describeMissingMaps(int chapter, int level, int section) const;
    // world 0 is the black map, any other value the white one:
    // "map/<chapter>_<level>_<section>_black.tmx".
    std::string getStoryMapFileName(int world, int chapter, int level, int section) const;
    std::string getCurrentStoryMapFileName(int world) const;

    // A section can be played when the chapter and level are not past the
    // last ones and both of its maps are found on the search paths.
    bool canEnter(int chapter, int level, int section) const;
    bool canEnter(int chapter, int level) const;
    bool canEnter() const;
    bool hasNextSection() const;
    bool isCurrentLatest() const;
    bool isCurrentMax() const;
    bool canUnlockChapter(int chapter) const;

    // Stored as given; nothing checks or saves the current pair.
    void setCurrentChapterLevel(int chapter, int level);
    void setCurrentChapterLevel(int index);
    void setCurrentChapterLevelNext();
    void setCurrentChapterLevelByLatest();

protected:
    ChapterLevelManager() = default;

private:
    const ProgressSource& progress() const;

    int _maxChapterLevelIndex = 32;
    int _maxChapter = 4;
    int _maxLevel = 8;
    int _currentChapter = 0;
    int _currentLevel = 0;
    const ProgressSource* _progress = nullptr;
};

} // namespace pw
