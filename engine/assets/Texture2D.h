// A picture the game draws from: where it came from and its size in pixels.
// Headless it is only that; the renderer uploads the pixels and keeps the GPU
// handle in the slot below, so sizes and layout never wait for a GPU.
#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/Size.h"

namespace pw {

class Texture2D : public Ref {
public:
    // Called with the GPU handle of a texture that goes away, so that the
    // renderer can free it (or, for a picture on a shared page, its place on
    // the page). Unset headless; main thread.
    using GpuReleaseHook = void (*)(unsigned glName, int atlasSlot);
    static void setGpuReleaseHook(GpuReleaseHook hook);

    // Autoreleased, so main thread only; the texture cache makes its own.
    static Texture2D* createWithSize(const std::string& path, int pixelsWide, int pixelsHigh);
    ~Texture2D() override;

    const std::string& getPath() const { return _path; }
    int getPixelsWide() const { return _pixelsWide; }
    int getPixelsHigh() const { return _pixelsHigh; }
    // One point is one pixel: the game draws at design resolution and the view scales.
    Size getContentSize() const { return {static_cast<float>(_pixelsWide), static_cast<float>(_pixelsHigh)}; }

    // Pixels made in memory (text, generated pictures) or decoded off the main
    // thread: RGBA8, premultiplied, rows from the top. The renderer uploads and
    // drops them on the main thread; a texture without pixels is decoded from its
    // path when first drawn. These three may be called from any thread.
    void setPixels(std::vector<unsigned char> rgba, int pixelsWide, int pixelsHigh);
    bool hasPixels() const;
    std::vector<unsigned char> takePixels();

    // The renderer's handle; 0 until it has uploaded the pixels.
    unsigned getGLName() const { return _glName; }
    void setGLName(unsigned glName) { _glName = glName; }
    bool isUploaded() const { return _glName != 0; }
    // Every pixel fully opaque, as found when the pixels were uploaded.
    bool isOpaque() const { return _opaque; }
    void setOpaque(bool opaque) { _opaque = opaque; }

    // A small picture shares a page with others so that consecutive draws of
    // different pictures stay one draw call: the GL handle is then the page's,
    // and texture coordinates 0..1 of the picture map to u0 + u * uScale (and
    // v alike) on the page. slot < 0: the picture has a texture of its own.
    struct AtlasPlace {
        int slot = -1;
        float u0 = 0.0f, v0 = 0.0f, uScale = 1.0f, vScale = 1.0f;
    };
    const AtlasPlace& getAtlasPlace() const { return _atlasPlace; }
    void setAtlasPlace(const AtlasPlace& place) { _atlasPlace = place; }
    bool isInAtlas() const { return _atlasPlace.slot >= 0; }

private:
    friend class TextureCache;
    Texture2D(const std::string& path, int pixelsWide, int pixelsHigh)
        : _path(path), _pixelsWide(pixelsWide), _pixelsHigh(pixelsHigh) {}

    std::string _path;
    int _pixelsWide = 0;
    int _pixelsHigh = 0;
    unsigned _glName = 0;
    bool _opaque = false;
    AtlasPlace _atlasPlace;
    mutable std::mutex _pixelsMutex;
    std::vector<unsigned char> _pixels;
};

} // namespace pw
