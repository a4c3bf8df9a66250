/*
 * Keeps one texture per resolved path in a map behind a mutex. Loading looks the path up, reads
 * and checks the header without the lock, then looks again before inserting. Lookups return plain
 * pointers without adding a reference, so a caller that keeps one must retain it.
 */
#include "engine/assets/TextureCache.h"

#include "engine/assets/ImageInfo.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

namespace pw {

TextureCache& TextureCache::getInstance()
{
    static TextureCache instance;
    return instance;
}

// The caller must already hold _mutex, which is not recursive and so cannot be taken again here.
Texture2D* TextureCache::findLocked(const std::string& key) const
{
    auto it = _texturesByPath.find(key);
    return it == _texturesByPath.end() ? nullptr : it->second.get();
}

Texture2D* TextureCache::addImage(const std::string& path)
{
    const std::string fullPath = FileUtils::getInstance().fullPathForFilename(path);
    if (fullPath.empty()) {
        logWarning("texture not found: '" + path + "'");
        return nullptr;
    }
    {
        std::lock_guard lock(_mutex);
        if (Texture2D* cached = findLocked(fullPath)) return cached;
    }
    // The header is read outside the lock so that a slow disk on the preload
    // thread does not stall the main thread's lookups.
    ImageInfo info;
    if (!readImageInfoFromFile(fullPath, info)) {
        logWarning("texture '" + fullPath + "' is missing or not a readable PNG or JPEG");
        return nullptr;
    }
    // Checked before a texture exists, so an oversized picture never enters the cache.
    const std::string excess = describePictureSizeExcess(info.width, info.height);
    if (!excess.empty()) {
        logWarning("texture '" + fullPath + "' refused: " + excess);
        return nullptr;
    }
    std::lock_guard lock(_mutex);
    if (Texture2D* cached = findLocked(fullPath)) return cached; // the other thread won
    auto* texture = new Texture2D(fullPath, info.width, info.height);
    _texturesByPath.emplace(fullPath, RefPtr<Texture2D>(texture));
    // Released only after the map holds its reference, since the other order would free the
    // texture. Still under the lock, so no other thread can find it while its count changes.
    texture->release(); // the map's reference is the only one
    return texture;
}

Texture2D* TextureCache::getTextureForKey(const std::string& key) const
{
    {
        // The key is tried as a full path first, which spares the file lookup on a hit.
        std::lock_guard lock(_mutex);
        if (Texture2D* cached = findLocked(key)) return cached;
    }
    const std::string fullPath = FileUtils::getInstance().fullPathForFilename(key);
    // A name that resolves to itself was already looked up above.
    if (fullPath.empty() || fullPath == key) return nullptr;
    std::lock_guard lock(_mutex);
    return findLocked(fullPath);
}

bool TextureCache::removeTexture(Texture2D* texture)
{
    if (!texture) return false;
    std::lock_guard lock(_mutex);
    for (auto it = _texturesByPath.begin(); it != _texturesByPath.end(); ++it) {
        if (it->second.get() == texture) {
            _texturesByPath.erase(it);
            return true;
        }
    }
    return false;
}

bool TextureCache::removeTextureForKey(const std::string& key)
{
    // getTextureForKey lets go of the lock before removeTexture takes it. An unknown key gives
    // null, which removeTexture answers with false.
    Texture2D* texture = getTextureForKey(key);
    return removeTexture(texture);
}

void TextureCache::removeUnusedTextures()
{
    std::lock_guard lock(_mutex);
    // A count of 1 is the map's own reference, so erasing the entry destroys the texture.
    std::erase_if(_texturesByPath, [](const auto& entry) { return entry.second->getReferenceCount() == 1; });
}

void TextureCache::removeAllTextures()
{
    std::lock_guard lock(_mutex);
    _texturesByPath.clear();
}

std::size_t TextureCache::getTextureCount() const
{
    std::lock_guard lock(_mutex);
    return _texturesByPath.size();
}

} // namespace pw
