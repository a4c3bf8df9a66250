// The store of registered armatures: an .ExportJson file is read once, with
// the sprite sheets it names, and every armature it defines can then be made
// by name. The game registers files as levels and screens need them and clears
// the store at shutdown. Main thread only.
#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/armature/ArmatureData.h"

namespace pw {

class ArmatureDataManager {
public:
    static ArmatureDataManager& getInstance();

    ArmatureDataManager(const ArmatureDataManager&) = delete;
    ArmatureDataManager& operator=(const ArmatureDataManager&) = delete;

    // Reads the file (found through FileUtils) and loads its sheets, which are
    // named relative to it. False and one logged line when the file is missing
    // or malformed or a sheet cannot be loaded; nothing is registered then.
    // A file registered already returns true at once. An armature whose name
    // another file registered first is skipped with one line (the first stays).
    // A picture missing from the sheets is logged once and shows nothing.
    bool addArmatureFileInfo(const std::string& file);
    // Forgets the file's armatures and drops the frames of sheets no other
    // registered file names. Armatures already made keep their data.
    void removeArmatureFileInfo(const std::string& file);
    bool isArmatureFileLoaded(const std::string& file) const;

    // Null when no registered file defines the name; valid until the file is removed.
    const ArmatureData* getArmatureData(const std::string& name) const;
    const AnimationData* getAnimationData(const std::string& name) const;
    // Shared, for the armatures made from it.
    std::shared_ptr<const ArmatureData> findArmatureData(const std::string& name) const;

    // Forgets every file, as removeArmatureFileInfo would for each.
    void clear();

private:
    struct FileEntry {
        std::string requestedName;              // as the game named it
        std::vector<std::string> armatureNames; // the ones this file registered
        std::vector<std::string> sheetPaths;    // full paths
    };

    ArmatureDataManager() = default;
    bool loadSheets(const std::string& filePath, const std::vector<std::string>& sheets,
                    std::vector<std::string>& sheetPaths);
    void releaseSheet(const std::string& sheetPath);
    void resolveDisplays(const std::string& filePath, ArmatureData& armature, std::string& firstMissing,
                         int& missing) const;

    std::unordered_map<std::string, FileEntry> _files; // by full path
    std::unordered_map<std::string, std::shared_ptr<ArmatureData>> _armatures;
    std::unordered_map<std::string, int> _sheetUsers; // registered files naming each sheet
};

} // namespace pw
