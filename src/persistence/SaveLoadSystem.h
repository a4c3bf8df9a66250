// The level's recovery save: the capture of both worlds taken at check points,
// the per-section file it is written to when a level is left unfinished, and
// the rebuild of a level from that file. The universe owns one and drives it.
#pragma once

#include <memory>
#include <string>

#include "engine/base/Ref.h"
#include "engine/base/VariantValue.h"

namespace pw {

class Universe;

class SaveLoadSystem : public Ref {
public:
    // Top-level entries of the capture.
    static constexpr const char* kBlackUnits = "black_units";
    static constexpr const char* kWhiteUnits = "white_units";
    static constexpr const char* kUniverse = "universe";
    // Written beside them: the section the file belongs to, "c_l_s", so that a
    // file copied under another section's name is refused.
    static constexpr const char* kSection = "section";

    // Initialised and handed to the release pool: retain it to keep it.
    static SaveLoadSystem* create();
    ~SaveLoadSystem() override;

    virtual bool init();
    virtual bool checkFileExist(const std::string& path) const;
    virtual bool removeFile(const std::string& path) const;
    // Decodes the scrambled file; `map` is assigned only when it holds a JSON
    // object. A file that is there but unusable logs one line and is set aside.
    virtual bool readFromFile(VariantMap& map, const std::string& path) const;
    // Nulls cleaned, compact JSON, scrambled, written atomically.
    virtual bool writeToFile(const VariantMap& map, const std::string& path) const;

    // The engine's writable directory, asked at each use: the universe makes
    // this system before the --data-dir option or a test sets the directory.
    std::string getSaveDirectory() const;
    std::string getFullFileName(int chapter, int level, int section) const;
    bool hasChapterLevelSectionSav(int chapter, int level, int section) const;
    bool removeChapterLevelSectionSav(int chapter, int level, int section) const;
    bool writeChapterLevelSection(int chapter, int level, int section) const;
    bool readChapterLevelSection(int chapter, int level, int section);

    // The same for the chapter/level manager's current section.
    bool hasCurrentSaveFile() const;
    bool removeCurrentSaveFile() const;
    bool writeCurrentSaveFile() const;
    bool readCurrentSaveFile();

    bool hasBackup() const { return _recoverData && !_recoverData->empty(); }
    bool canRecover() const { return hasBackup() || hasCurrentSaveFile(); }

    VariantMap getReoverDatas() const { return _recoverData ? *_recoverData : VariantMap{}; }
    VariantMap getReoverData(const std::string& key) const;
    VariantMap getBlackUnitsData() const { return getReoverData(kBlackUnits); }
    VariantMap getWhiteUnitsData() const { return getReoverData(kWhiteUnits); }
    VariantMap getUniverseData() const { return getReoverData(kUniverse); }

    // Captures both worlds' recoverable units and the universe's state; entries
    // other than the three are kept.
    bool saveData(const Universe& universe);
    // Rebuilds the units of both worlds and the universe's state from the
    // capture (read from the current file when there is none in memory). False
    // when nothing usable was found; a capture with a skill state the section
    // cannot have (a clone outside chapter 3, a blur outside chapter 4 or
    // outside the map, a clone swap with one hero) or a rebuild that brings
    // back no hero is undone, the file set aside and the capture dropped, so
    // that the caller can load the level from its maps.
    bool recoverData(Universe& universe);

    bool putSaveData(const std::string& key, const VariantMap& map);
    void cleanDatas();

protected:
    SaveLoadSystem() = default;

private:
    // A file that cannot be used is renamed beside itself, never destroyed.
    void setAside(const std::string& path, const std::string& reason) const;
    // Undoes a rebuild, sets the file aside and drops the capture; false.
    bool refuseRecovery(Universe& universe, const std::string& reason);

    std::unique_ptr<VariantMap> _checkPointBuffer;
    std::unique_ptr<VariantMap> _recoverData;
};

} // namespace pw
