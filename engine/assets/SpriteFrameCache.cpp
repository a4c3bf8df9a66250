/*
 * Turns parsed sprite-sheet dictionaries into frames filed by name in one map, and notes in a
 * second map which names each sheet owns. A load resolves the plist path, returns early if the
 * sheet is complete, reads the dictionary, settles the texture path and hands over to loadSheet,
 * which fetches the texture before it touches either map. Removing or replacing a single frame
 * leaves the sheet's name list as it was; the completeness check compares the two maps on the next
 * load, so that a reload restores what is gone.
 */
#include "engine/assets/SpriteFrameCache.h"

#include "engine/assets/TextureCache.h"
#include "engine/base/GeometryText.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

namespace pw {
namespace {

// Gives a reference into the map, so the map must outlive it; a missing key yields the shared Null
// instead of failing.
const VariantValue& valueAt(const VariantMap& map, const std::string& key)
{
    auto it = map.find(key);
    return it == map.end() ? VariantValue::Null : it->second;
}

bool hasKey(const VariantMap& map, const std::string& key) { return map.find(key) != map.end(); }

struct FrameLayout {
    Rect rect;
    bool rotated = false;
    Vec2 offset;
    Size originalSize;
};

// The layout of a frame is told by its keys, so a sheet with a wrong format
// number still loads: format 3 keys, then the brace-text keys of formats 1
// and 2, then the plain numbers of format 0.
bool readFrameLayout(const VariantMap& d, FrameLayout& out)
{
    if (hasKey(d, "textureRect")) {
        out.rect = rectFromString(valueAt(d, "textureRect").asString());
        out.rotated = valueAt(d, "textureRotated").asBool();
        out.offset = vec2FromString(valueAt(d, "spriteOffset").asString());
        out.originalSize = sizeFromString(valueAt(d, "spriteSourceSize").asString());
    } else if (hasKey(d, "frame")) {
        out.rect = rectFromString(valueAt(d, "frame").asString());
        out.rotated = valueAt(d, "rotated").asBool();
        out.offset = vec2FromString(valueAt(d, "offset").asString());
        out.originalSize = sizeFromString(valueAt(d, "sourceSize").asString());
    } else if (hasKey(d, "width") && hasKey(d, "height")) {
        out.rect = Rect(valueAt(d, "x").asFloat(), valueAt(d, "y").asFloat(), valueAt(d, "width").asFloat(),
                        valueAt(d, "height").asFloat());
        // This branch has no rotation key and leaves out.rotated alone, so it relies on the caller
        // passing a fresh FrameLayout, where it is false.
        out.offset = Vec2(valueAt(d, "offsetX").asFloat(), valueAt(d, "offsetY").asFloat());
        out.originalSize = Size(valueAt(d, "originalWidth").asFloat(), valueAt(d, "originalHeight").asFloat());
    } else {
        return false;
    }
    // One bad side replaces both: an original size of 40x0 with a 32x16 rectangle becomes 32x16.
    // The negated comparisons also catch NaN.
    if (!(out.originalSize.width > 0.0f) || !(out.originalSize.height > 0.0f)) out.originalSize = out.rect.size;
    return true;
}

// The frame must have a size and lie inside its texture; written so that NaN fails.
bool fitsTexture(const FrameLayout& f, const Texture2D& texture)
{
    // A rotated frame swaps its sides in the texture. A 30x10 frame at x 50 takes 10 pixels across
    // when rotated and just fits a texture 60 wide, since touching the edge is allowed; upright it
    // would reach 80 and fail.
    const float w = f.rotated ? f.rect.size.height : f.rect.size.width;
    const float h = f.rotated ? f.rect.size.width : f.rect.size.height;
    const float x = f.rect.origin.x;
    const float y = f.rect.origin.y;
    return w > 0.0f && h > 0.0f && x >= 0.0f && y >= 0.0f &&
           x + w <= static_cast<float>(texture.getPixelsWide()) &&
           y + h <= static_cast<float>(texture.getPixelsHigh());
}

std::string rectText(const Rect& r)
{
    auto n = [](float v) { return VariantValue(v).asString(); };
    return "{{" + n(r.origin.x) + "," + n(r.origin.y) + "},{" + n(r.size.width) + "," + n(r.size.height) + "}}";
}

// A dot counts as an extension only after the last slash: "a.b/hero.plist" with ".png" becomes
// "a.b/hero.png", while "a.b/hero" has no extension and becomes "a.b/hero.png" by appending.
std::string withExtensionReplaced(const std::string& path, const std::string& extension)
{
    auto slash = path.find_last_of('/');
    auto dot = path.find_last_of('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return path + extension;
    return path.substr(0, dot) + extension;
}

} // namespace

SpriteFrameCache& SpriteFrameCache::getInstance()
{
    static SpriteFrameCache instance;
    return instance;
}

// Takes the resolved full path, since that is what entries and name lists store. It fails for a
// sheet that was not loaded and when a listed name is gone or now comes from another source. An
// empty list counts as complete, so a sheet whose names were all taken by others is not read
// again.
bool SpriteFrameCache::isSheetComplete(const std::string& plistPath) const
{
    auto it = _namesBySheet.find(plistPath);
    if (it == _namesBySheet.end()) return false;
    for (const auto& name : it->second) {
        auto frame = _frames.find(name);
        if (frame == _frames.end() || frame->second.sourceFile != plistPath) return false;
    }
    return true;
}

// Asks only whether the sheet has a name list, so it stays true after frames are removed by name
// or as unused; isSheetComplete is the stricter test.
bool SpriteFrameCache::isSpriteFramesWithFileLoaded(const std::string& plist) const
{
    const std::string fullPath = FileUtils::getInstance().fullPathForFilename(plist);
    return !fullPath.empty() && _namesBySheet.count(fullPath) > 0;
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist)
{
    FileUtils& files = FileUtils::getInstance();
    const std::string fullPath = files.fullPathForFilename(plist);
    if (fullPath.empty()) {
        logWarning("sprite sheet not found: '" + plist + "'");
        return false;
    }
    // Checked before the file is read, so loading a complete sheet again costs only the path
    // lookup and a walk over its names.
    if (isSheetComplete(fullPath)) return true;
    VariantMap sheet;
    if (!files.readValueMapFromFile(fullPath, sheet)) return false;

    const VariantMap& metadata = valueAt(sheet, "metadata").asValueMap();
    std::string textureName = valueAt(metadata, "realTextureFileName").asString();
    if (textureName.empty()) textureName = valueAt(metadata, "textureFileName").asString();
    std::string texturePath;
    if (textureName.empty()) {
        texturePath = withExtensionReplaced(fullPath, ".png");
    } else if (!FileUtils::isPlainRelativeName(textureName)) {
        // The name would be joined to the sheet's directory below, so one that is not plain and
        // relative ends the load before a path is built.
        logWarning("sprite sheet '" + fullPath + "': texture name '" + textureName +
                   "' must be a plain relative name; sheet skipped");
        return false;
    } else {
        texturePath = FileUtils::getDirectoryOf(fullPath) + textureName;
    }
    return loadSheet(fullPath, sheet, texturePath);
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist, const std::string& textureFile)
{
    FileUtils& files = FileUtils::getInstance();
    const std::string fullPath = files.fullPathForFilename(plist);
    if (fullPath.empty()) {
        logWarning("sprite sheet not found: '" + plist + "'");
        return false;
    }
    if (isSheetComplete(fullPath)) return true;
    VariantMap sheet;
    if (!files.readValueMapFromFile(fullPath, sheet)) return false;
    // Unlike a name from the metadata, the caller's texture name is not joined to the sheet's
    // directory; addImage resolves it as it stands.
    return loadSheet(fullPath, sheet, textureFile);
}

// Failures up to the texture lookup return false and leave both maps unchanged. From then on a bad
// frame costs only itself, and the result is true even if no frame was kept.
bool SpriteFrameCache::loadSheet(const std::string& plistPath, const VariantMap& sheet,
                                 const std::string& texturePath)
{
    const VariantValue& framesValue = valueAt(sheet, "frames");
    if (framesValue.getType() != VariantValue::Type::MAP) {
        logWarning("sprite sheet '" + plistPath + "' has no \"frames\" dict");
        return false;
    }
    const VariantMap& metadata = valueAt(sheet, "metadata").asValueMap();
    const int format = valueAt(metadata, "format").asInt();
    if (format < 0 || format > 3) {
        logWarning("sprite sheet '" + plistPath + "': unknown format " + std::to_string(format));
        return false;
    }
    // Borrowed from the texture cache, which holds the reference; each frame made below takes its
    // own.
    Texture2D* texture = TextureCache::getInstance().addImage(texturePath);
    if (!texture) return false; // the texture cache has named the file

    // The list is rebuilt on every load rather than extended. If a frame added by hand has
    // replaced one of the sheet's names, the reload leaves that name off the list, and
    // isSheetComplete can succeed again.
    std::vector<std::string>& names = _namesBySheet[plistPath];
    names.clear();
    for (const auto& [name, frameValue] : framesValue.asValueMap()) {
        FrameLayout layout;
        if (frameValue.getType() != VariantValue::Type::MAP || !readFrameLayout(frameValue.asValueMap(), layout)) {
            logWarning("sprite sheet '" + plistPath + "': frame '" + name + "' is not a frame dict; skipped");
            continue;
        }
        if (!fitsTexture(layout, *texture)) {
            logWarning("sprite sheet '" + plistPath + "': frame '" + name + "' " + rectText(layout.rect) +
                       " does not fit its texture; skipped");
            continue;
        }
        // Made at most once, by the first free name, so that a frame and its aliases added here
        // share one object and compare equal. If every name is taken, none is made.
        RefPtr<SpriteFrame> frame;
        std::vector<std::string> frameNames{name};
        for (const auto& alias : valueAt(frameValue.asValueMap(), "aliases").asValueVector()) {
            if (alias.getType() == VariantValue::Type::STRING) frameNames.push_back(alias.asString());
        }
        for (const auto& frameName : frameNames) {
            // The first frame of a name stays; the sheet only counts the names it owns.
            auto existing = _frames.find(frameName);
            if (existing != _frames.end()) {
                // On a reload, names the sheet still owns go back on the list just cleared. A name
                // repeated within the sheet also lands here and is listed twice, which the
                // completeness check tolerates.
                if (existing->second.sourceFile == plistPath) names.push_back(frameName);
                continue;
            }
            names.push_back(frameName);
            if (!frame) {
                SpriteFrame* made = SpriteFrame::makeOwned(texture, layout.rect, layout.rotated, layout.offset,
                                                           layout.originalSize);
                // The order matters: the count goes from 1 to 2 here and back to 1 with the
                // release. Releasing first would destroy the frame before the RefPtr held it.
                frame = made;
                made->release(); // the RefPtr's reference is the only one
            }
            _frames[frameName] = Entry{frame, plistPath};
        }
    }
    return true;
}

// The pointer is borrowed; a caller that keeps the frame beyond its removal from the cache must
// retain it.
SpriteFrame* SpriteFrameCache::getSpriteFrameByName(const std::string& name) const
{
    auto it = _frames.find(name);
    return it == _frames.end() ? nullptr : it->second.frame.get();
}

void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name)
{
    // Keeps null frames out of the map, because removeUnusedSpriteFrames dereferences each entry's
    // frame without a check.
    if (!frame) return;
    // The empty source marks the frame as belonging to no sheet. A sheet that listed this name
    // counts as incomplete until it is loaded again.
    _frames[name] = Entry{RefPtr<SpriteFrame>(frame), std::string()};
}

bool SpriteFrameCache::removeSpriteFrameByName(const std::string& name)
{
    // The sheet's name list is left alone on purpose of the reload check: the gap it now shows
    // makes the next load read the sheet again.
    return _frames.erase(name) > 0;
}

void SpriteFrameCache::removeUnusedSpriteFrames()
{
    // A frame cached under several names (aliases) is held once per name.
    std::unordered_map<const SpriteFrame*, unsigned> cacheHolds;
    for (const auto& [name, entry] : _frames) ++cacheHolds[entry.frame.get()];
    std::erase_if(_frames, [&](const auto& item) {
        const SpriteFrame* frame = item.second.frame.get();
        return frame->getReferenceCount() == cacheHolds[frame];
    });
}

void SpriteFrameCache::removeSpriteFramesFromFile(const std::string& plist)
{
    const std::string fullPath = FileUtils::getInstance().fullPathForFilename(plist);
    // An empty path would equal the empty source of frames added by hand and erase all of those.
    if (fullPath.empty()) return;
    std::erase_if(_frames, [&](const auto& item) { return item.second.sourceFile == fullPath; });
    // The list must go too, or the sheet would still be reported as loaded.
    _namesBySheet.erase(fullPath);
}

void SpriteFrameCache::removeAllSpriteFrames()
{
    // Frames that sprites have retained live on; only the cache's references are dropped.
    _frames.clear();
    _namesBySheet.clear();
}

} // namespace pw
