// Every named sprite frame, mostly filled from sprite-sheet property lists
// (docs/file-formats-plist.md). A name keeps its first frame until removed, so
// sprites that compare frames by identity stay right when sheets overlap.
// Main thread only.
#pragma once

#include <cstddef>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/assets/SpriteFrame.h"
#include "engine/base/RefPtr.h"
#include "engine/base/VariantValue.h"

namespace pw {

class SpriteFrameCache {
public:
    static SpriteFrameCache& getInstance();

    SpriteFrameCache(const SpriteFrameCache&) = delete;
    SpriteFrameCache& operator=(const SpriteFrameCache&) = delete;

    // Reads a sheet and its texture (named in the metadata, relative to the
    // sheet's directory; else the sheet's name with ".png"). Frames whose names
    // are already cached are left alone; a bad frame is skipped with one line.
    // Loading a loaded sheet again only restores frames removed since. False
    // when the sheet or its texture cannot be read.
    bool addSpriteFramesWithFile(const std::string& plist);
    // The same with the texture named by the caller (resolved through FileUtils).
    bool addSpriteFramesWithFile(const std::string& plist, const std::string& textureFile);
    bool isSpriteFramesWithFileLoaded(const std::string& plist) const;

    SpriteFrame* getSpriteFrameByName(const std::string& name) const;
    // Replaces any frame of that name.
    void addSpriteFrame(SpriteFrame* frame, const std::string& name);
    bool removeSpriteFrameByName(const std::string& name);
    // Drops the frames nothing but the cache holds (reference count 1).
    void removeUnusedSpriteFrames();
    // Drops the frames that this sheet added and that are still cached.
    void removeSpriteFramesFromFile(const std::string& plist);
    void removeAllSpriteFrames();
    std::size_t getSpriteFrameCount() const { return _frames.size(); }

private:
    struct Entry {
        RefPtr<SpriteFrame> frame;
        std::string sourceFile; // full path of the sheet, "" when added by hand
    };

    SpriteFrameCache() = default;
    bool loadSheet(const std::string& plistPath, const VariantMap& sheet, const std::string& texturePath);
    bool isSheetComplete(const std::string& plistPath) const;

    std::unordered_map<std::string, Entry> _frames;
    // The names each sheet defined, to tell whether all of them are still here.
    std::unordered_map<std::string, std::vector<std::string>> _namesBySheet;
};

} // namespace pw
