/*
 * Manages the pixel buffer and the end of a texture's life: a mutex guards handing pixels from one
 * thread to another, and the destructor passes the GPU handle to a process-wide hook.
 */
#include "engine/assets/Texture2D.h"

#include <atomic>

namespace pw {
namespace {
std::atomic<Texture2D::GpuReleaseHook> g_gpuReleaseHook{nullptr};
} // namespace

void Texture2D::setGpuReleaseHook(GpuReleaseHook hook)
{
    g_gpuReleaseHook = hook;
}

Texture2D* Texture2D::createWithSize(const std::string& path, int pixelsWide, int pixelsHigh)
{
    auto* texture = new Texture2D(path, pixelsWide, pixelsHigh);
    texture->autorelease();
    return texture;
}

Texture2D::~Texture2D()
{
    GpuReleaseHook hook = g_gpuReleaseHook.load();
    // A texture that was never uploaded has handle 0 and nothing to free.
    if (_glName != 0 && hook) hook(_glName, _atlasPlace.slot);
}

void Texture2D::setPixels(std::vector<unsigned char> rgba, int pixelsWide, int pixelsHigh)
{
    std::lock_guard lock(_pixelsMutex);
    _pixels = std::move(rgba);
    _pixelsWide = pixelsWide;
    _pixelsHigh = pixelsHigh;
}

bool Texture2D::hasPixels() const
{
    std::lock_guard lock(_pixelsMutex);
    return !_pixels.empty();
}

std::vector<unsigned char> Texture2D::takePixels()
{
    std::lock_guard lock(_pixelsMutex);
    // Moving out empties the member, so hasPixels is false afterwards and no copy is made.
    return std::move(_pixels);
}

} // namespace pw
