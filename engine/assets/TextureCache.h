// Every texture the game has loaded, by full path, so that a picture named by
// many sprites is read once. Textures know their size from the image header;
// the renderer uploads pixels later.
//
// Threads: addImage may run on the preload thread while the main thread uses
// the cache; the map sits behind a mutex. The preload thread only warms the
// cache and must not keep the returned pointer: reference counts are not
// atomic, so retaining and dropping textures stays on the main thread.
#pragma once

#include <cstddef>
#include <mutex>
#include <string>
#include <unordered_map>

#include "engine/assets/Texture2D.h"
#include "engine/base/RefPtr.h"

namespace pw {

class TextureCache {
public:
    static TextureCache& getInstance();

    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // Resolves the name through FileUtils and reads the size from the header.
    // The cache holds the texture; nullptr and one logged line when the file is
    // missing or not a PNG or JPEG.
    Texture2D* addImage(const std::string& path);
    // By the name given to addImage or by full path; nullptr when not cached.
    Texture2D* getTextureForKey(const std::string& key) const;

    bool removeTexture(Texture2D* texture);
    bool removeTextureForKey(const std::string& key);
    // Drops the textures nothing but the cache holds (reference count 1).
    void removeUnusedTextures();
    // Textures retained elsewhere live on, but are no longer cached.
    void removeAllTextures();
    std::size_t getTextureCount() const;

private:
    TextureCache() = default;
    Texture2D* findLocked(const std::string& key) const;

    mutable std::mutex _mutex;
    std::unordered_map<std::string, RefPtr<Texture2D>> _texturesByPath;
};

} // namespace pw
