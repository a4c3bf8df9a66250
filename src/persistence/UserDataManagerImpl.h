// The one user data store: the document lives in "palewayfare.data" in the
// writable directory and is saved every 30 seconds when changed. A file that
// cannot be used is set aside, never written over.
#pragma once

#include <string>

#include "persistence/UserDataManager.h"

namespace pw {

class UserDataManagerImpl : public UserDataManager {
public:
    static constexpr float kSaveInterval = 30.0f;
    // Failed saves in a row before the player is told; the first may be a
    // passing fault that the next timer tick gets past.
    static constexpr int kFailuresBeforeTelling = 2;

    // The file is "palewayfare.data" in the engine's writable directory as it
    // is when the store is initialised (the --data-dir option sets it at launch).
    UserDataManagerImpl();

    void init() override;
    void load() override;
    // Stamps "LastDate" and writes the whole document. Writes nothing before
    // the document was loaded or initialised, nor while an unusable file is
    // still in the way, nor over a file that could not be loaded at all.
    void save() override;
    void saveSilently() override;
    void saveRegularly() override;

    // Counters on screen follow the balance; the tenth death earns "dead_times".
    void setCoins(int value) override;
    void setEnergy(int value) override;
    void setDeadTimes(int chapter, int value) override;

    // Where the last unusable file went ("" when none was set aside).
    const std::string& getSetAsidePath() const { return _setAsidePath; }
    // Where the file a load repaired was copied before any save ("" when none).
    const std::string& getRepairedCopyPath() const { return _repairedCopyPath; }

private:
    void useWritablePath();
    // Moves an unusable file out of the way; on failure saves stay blocked.
    void setAsideUnusableFile();
    // Copies a file the load had to repair; on failure saves leave it alone.
    void copyAsideRepairedFile();
    // True when nothing stands between a save and the file path.
    bool clearWayForSave();

    bool _unusableFileInWay = false;
    // The file could not be loaded for want of memory: never written this session.
    bool _fileKeptUnread = false;
    bool _lastSaveWritten = false;
    int _failedSavesInARow = 0;
    bool _toldSavesFailing = false;
    std::string _setAsidePath;
    std::string _repairedCopyPath;
};

} // namespace pw
