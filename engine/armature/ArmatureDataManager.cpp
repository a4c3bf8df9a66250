/*
 * Registers armature files by turning a file name into an absolute path, parsing the file, loading
 * its sprite sheets and then looking up the picture for each display of the armatures it accepts.
 * Three maps share the state: files by path, armatures by name, and a use count for each sheet
 * path. A file's entry records which armatures and sheets it brought in, so removal can undo
 * exactly that and leave what other files registered. Sheets must be loaded before displays are
 * resolved, because displays look their frames up in the sprite-frame cache.
 */
#include "engine/armature/ArmatureDataManager.h"

#include <algorithm>
#include <filesystem>
#include <string_view>
#include <system_error>

#include "engine/armature/ArmatureFileReader.h"
#include "engine/assets/SpriteFrameCache.h"
#include "engine/assets/TextureCache.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

namespace pw {
namespace {

// Names inside the file are resolved against its folder, so the folder must
// not depend on the search paths still being what they were.
std::string absolutePath(const std::string& path)
{
    if (FileUtils::isAbsolutePath(path)) return path;
    std::error_code ec;
    std::filesystem::path absolute = std::filesystem::absolute(path, ec);
    // The clean-up works on the text alone, so /game/levels/../ui/a.ExportJson becomes
    // /game/ui/a.ExportJson without the disk being asked about links. If the absolute path cannot
    // be worked out, the path is used as it came.
    return ec ? path : absolute.lexically_normal().string();
}

// Gives the key under which _files stores a file, or an empty string when there is no such file.
// Adding refuses the empty string, so it is never a key and looking it up finds nothing.
std::string fullPathOf(const std::string& file)
{
    // An absolute name comes back unchanged whether or not the file is there.
    FileUtils& files = FileUtils::getInstance();
    const std::string found = files.fullPathForFilename(file);
    return found.empty() || !files.isFileExist(found) ? std::string() : absolutePath(found);
}

} // namespace

ArmatureDataManager& ArmatureDataManager::getInstance()
{
    static ArmatureDataManager instance;
    return instance;
}

bool ArmatureDataManager::addArmatureFileInfo(const std::string& file)
{
    const std::string path = fullPathOf(file);
    if (path.empty()) {
        logWarning("armature file not found: '" + file + "'");
        return false;
    }
    // Comes before any reading, so adding a file twice neither parses it again nor raises its
    // sheets' use counts; one removal is then enough to forget it.
    if (_files.count(path)) return true;

    std::vector<unsigned char> data;
    if (FileUtils::getInstance().readFile(path, data, {ArmatureFileReader::kMaxFileBytes, "an armature"}) !=
        FileReadResult::Read) {
        return false;
    }
    const std::string_view text(reinterpret_cast<const char*>(data.data()), data.size());
    ArmatureFileContent content;
    std::vector<ArmatureProblem> problems;
    if (!ArmatureFileReader::read(text, path, content, &problems)) {
        std::string first = "malformed";
        for (const ArmatureProblem& p : problems) {
            // Warnings are passed over, because they can come first in the list and are not why
            // the file was refused.
            if (!p.warning) {
                first = p.describe();
                break;
            }
        }
        logWarning("armature file '" + path + "' refused: " + first);
        return false;
    }

    FileEntry entry;
    entry.requestedName = file;
    if (!loadSheets(path, content.sheets, entry.sheetPaths)) return false;

    std::string firstMissing;
    int missing = 0;
    for (const std::shared_ptr<ArmatureData>& armature : content.armatures) {
        if (_armatures.count(armature->name)) {
            logWarning("armature file '" + path + "': armature '" + armature->name +
                       "' is registered already by another file; this one is skipped");
            continue;
        }
        resolveDisplays(path, *armature, firstMissing, missing);
        // Only names that got past the duplicate test are recorded, so removing this file later
        // cannot erase an armature of the same name that belongs to another file.
        entry.armatureNames.push_back(armature->name);
        _armatures.emplace(armature->name, armature);
    }
    if (missing > 0) {
        logWarning("armature file '" + path + "': " + std::to_string(missing) +
                   " picture(s) not found in its sheets, first '" + firstMissing + "'");
    }
    _files.emplace(path, std::move(entry));
    return true;
}

bool ArmatureDataManager::loadSheets(const std::string& filePath, const std::vector<std::string>& sheets,
                                     std::vector<std::string>& sheetPaths)
{
    const std::string folder = FileUtils::getDirectoryOf(filePath);
    SpriteFrameCache& frames = SpriteFrameCache::getInstance();
    for (const std::string& sheet : sheets) {
        const std::string sheetPath = folder + sheet;
        auto users = _sheetUsers.find(sheetPath);
        const bool present = FileUtils::getInstance().isFileExist(sheetPath);
        // A sheet that is there but unreadable has been named by the cache already.
        if (!present || (users == _sheetUsers.end() && !frames.addSpriteFramesWithFile(sheetPath))) {
            logWarning("armature file '" + filePath + "': sprite sheet '" + sheet +
                       (present ? "' cannot be loaded" : "' not found next to it"));
            // Leave no half-registered file behind.
            for (const std::string& loaded : sheetPaths) releaseSheet(loaded);
            sheetPaths.clear();
            return false;
        }
        if (users == _sheetUsers.end()) {
            _sheetUsers.emplace(sheetPath, 1);
        } else {
            // A sheet another file named: make sure frames removed since are back.
            frames.addSpriteFramesWithFile(sheetPath);
            ++users->second;
        }
        // Recorded only after a use was counted, so the failure branch above gives back exactly
        // one use per entry.
        sheetPaths.push_back(sheetPath);
    }
    return true;
}

void ArmatureDataManager::releaseSheet(const std::string& sheetPath)
{
    auto users = _sheetUsers.find(sheetPath);
    if (users == _sheetUsers.end()) return;
    // With two files naming the sheet, the first release takes the count from 2 to 1 and stops
    // here; the second takes it to 0 and goes on to drop the frames.
    if (--users->second > 0) return;
    _sheetUsers.erase(users);
    // Sprites showing these frames hold them; only the cache entries go.
    SpriteFrameCache::getInstance().removeSpriteFramesFromFile(sheetPath);
}

void ArmatureDataManager::resolveDisplays(const std::string& filePath, ArmatureData& armature,
                                          std::string& firstMissing, int& missing) const
{
    const std::string folder = FileUtils::getDirectoryOf(filePath);
    SpriteFrameCache& frames = SpriteFrameCache::getInstance();
    for (BoneData& bone : armature.bones) {
        for (DisplayData& display : bone.displays) {
            if (display.source == DisplayData::Source::SpriteFrame) {
                display.frame = frames.getSpriteFrameByName(display.name);
            } else if (Texture2D* texture = TextureCache::getInstance().addImage(folder + display.name)) {
                // A loose picture file has no named frame in a sheet, so one covering the whole
                // texture is made for it, which lets bones treat both sources alike.
                display.frame = SpriteFrame::create(texture, Rect{Vec2::ZERO, texture->getContentSize()});
            }
            if (!display.frame) {
                if (missing == 0) firstMissing = display.name;
                ++missing;
            }
        }
    }
}

void ArmatureDataManager::removeArmatureFileInfo(const std::string& file)
{
    auto it = _files.find(fullPathOf(file));
    if (it == _files.end()) {
        // The file may be gone from disk by now: look for the name it was added under.
        it = std::find_if(_files.begin(), _files.end(), [&](const auto& entry) {
            return entry.second.requestedName == file || entry.first == file;
        });
    }
    if (it == _files.end()) return;
    for (const std::string& name : it->second.armatureNames) _armatures.erase(name);
    for (const std::string& sheet : it->second.sheetPaths) releaseSheet(sheet);
    _files.erase(it);
}

bool ArmatureDataManager::isArmatureFileLoaded(const std::string& file) const
{
    return _files.count(fullPathOf(file)) > 0;
}

const ArmatureData* ArmatureDataManager::getArmatureData(const std::string& name) const
{
    auto it = _armatures.find(name);
    return it == _armatures.end() ? nullptr : it->second.get();
}

const AnimationData* ArmatureDataManager::getAnimationData(const std::string& name) const
{
    const ArmatureData* armature = getArmatureData(name);
    return armature ? &armature->animation : nullptr;
}

// Hands out a share of the ownership, so the data stays alive after its file is removed;
// getArmatureData lends a plain pointer that dies with the last share.
std::shared_ptr<const ArmatureData> ArmatureDataManager::findArmatureData(const std::string& name) const
{
    auto it = _armatures.find(name);
    return it == _armatures.end() ? nullptr : it->second;
}

void ArmatureDataManager::clear()
{
    // Taken as copies, since clearing _files destroys the entries. A sheet named by two files
    // appears twice, which matches its count of 2, so the second release drops its frames.
    std::vector<std::string> sheets;
    for (const auto& [path, entry] : _files) {
        sheets.insert(sheets.end(), entry.sheetPaths.begin(), entry.sheetPaths.end());
    }
    _files.clear();
    _armatures.clear();
    for (const std::string& sheet : sheets) releaseSheet(sheet);
    _sheetUsers.clear();
}

} // namespace pw
