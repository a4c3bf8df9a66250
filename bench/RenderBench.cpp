// Frame cost of drawing sprites with the GL ES renderer under SDL's offscreen
// driver: 2,000 sprites of one sheet (one draw call) against a scene whose
// sprites cycle through several textures. The counters report draw calls per frame.
// Run: SDL_VIDEODRIVER=offscreen build/bin/pw_bench --benchmark_filter=Render
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "engine/assets/Texture2D.h"
#include "engine/base/RefPtr.h"
#include "engine/base/ReleasePool.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/platform/PlatformBackend.h"
#include "engine/render/GLRenderer.h"
#include "engine/render/Sprite.h"

namespace {

// The backend is made on the first call and lives in a static for the rest of the process, so both
// benchmarks share one GL context. A failed attempt is remembered too: later calls return null
// without trying again.
pw::PlatformBackend* openBackend()
{
    static std::unique_ptr<pw::PlatformBackend> backend;
    static bool tried = false;
    if (!tried) {
        tried = true;
        // The last argument 0 keeps a driver already set in the environment.
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        backend = pw::createSdlBackend();
        pw::WindowConfig config;
        config.vsync = false;
        if (!backend->createWindow(config)) backend.reset();
    }
    return backend.get();
}

pw::Texture2D* solidTexture(unsigned char r, unsigned char g, unsigned char b)
{
    std::vector<unsigned char> px;
    // Four bytes per pixel with full alpha, so 64 x 64 pixels give 16,384 bytes.
    for (int i = 0; i < 64 * 64; ++i) px.insert(px.end(), {r, g, b, 255});
    pw::Texture2D* texture = pw::Texture2D::createWithSize("", 64, 64);
    texture->setPixels(std::move(px), 64, 64);
    return texture;
}

void drawSprites(benchmark::State& state, int textureCount)
{
    pw::PlatformBackend* backend = openBackend();
    if (!backend) {
        state.SkipWithError("no GL context under the offscreen driver");
        return;
    }
    pw::Director* director = pw::Director::getInstance();
    director->setRenderQueue(backend->getRenderQueue());
    std::vector<pw::RefPtr<pw::Texture2D>> textures;
    for (int t = 0; t < textureCount; ++t) {
        // The RefPtr keeps each texture alive beyond the release pool. Red is 40 * t, so four
        // textures get 0, 40, 80 and 120; from t = 7 the cast would wrap.
        textures.emplace_back(solidTexture(static_cast<unsigned char>(40 * t), 128, 200));
    }
    pw::Scene* scene = pw::Scene::create();
    for (int i = 0; i < 2000; ++i) {
        pw::Texture2D* texture = textures[static_cast<std::size_t>(i % textureCount)].get();
        // A sheet: each sprite shows one 16 x 16 cell of its texture.
        pw::Sprite* sprite = pw::Sprite::createWithTexture(texture, pw::Rect{static_cast<float>(16 * (i % 4)), 0, 16, 16});
        // The steps share no factor with 1280 and 720, so positions first repeat after 11,520
        // sprites and no two of the 2,000 coincide. Sprite 35 lands at x = 1295 % 1280 = 15.
        sprite->setPosition(static_cast<float>((i * 37) % 1280), static_cast<float>((i * 53) % 720));
        sprite->setRotation(static_cast<float>(i % 360));
        scene->addChild(sprite);
    }
    director->runWithScene(scene);
    // One frame runs untimed, which keeps first-frame work out of the measurement.
    director->mainLoop();
    for (auto _ : state) {
        director->mainLoop();
    }
    // Read after the loop, these describe the last frame alone, not a sum over the iterations.
    state.counters["draw_calls"] = pw::GLRenderer::getCurrent()->getLastFrameStats().drawCalls;
    state.counters["quads"] = pw::GLRenderer::getCurrent()->getLastFrameStats().quads;
    director->setRenderQueue(nullptr);
    director->reset();
    pw::ReleasePool::getInstance().clear();
}

void RenderSpritesOneSheet(benchmark::State& state) { drawSprites(state, 1); }
void RenderSpritesMixedTextures(benchmark::State& state) { drawSprites(state, 4); }
BENCHMARK(RenderSpritesOneSheet)->Unit(benchmark::kMillisecond);
BENCHMARK(RenderSpritesMixedTextures)->Unit(benchmark::kMillisecond);

} // namespace
