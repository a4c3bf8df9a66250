// Fuzzes shader sources through a real GL ES context (SDL's offscreen driver,
// Mesa's software renderer): the bytes are a fragment shader, or a vertex and
// a fragment shader split at the first NUL, read from files as the game reads
// "shader/<name>.fsh", compiled, linked and, when they link, drawn with. A
// source the driver refuses must leave no program behind and no crash.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "FuzzFiles.h"
#include "FuzzLevel.h"
#include "engine/base/Log.h"
#include "engine/base/ReleasePool.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/PlatformBackend.h"
#include "engine/render/GLProgram.h"
#include "engine/render/Sprite.h"
#include "render/ShaderManager.h"

namespace {

pw::PlatformBackend* g_backend = nullptr;
bool g_haveGL = false;

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    pw::setLogLevel(pw::LogLevel::Silent);
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    g_backend = pw::createSdlBackend().release();
    pw::WindowConfig config;
    config.title = "shader fuzz";
    config.vsync = false;
    g_haveGL = g_backend->createWindow(config);
    if (!g_haveGL) std::fprintf(stderr, "fuzz_shader: no GL ES context; only the file reading is fuzzed\n");
    pw::Director* director = pw::Director::getInstance();
    director->getView().setFrameSize(pw::Size{64, 64});
    director->getView().setDesignResolutionSize(pw::Size{64, 64}, pw::ResolutionPolicy::NoBorder);
    director->setRenderQueue(g_backend->getRenderQueue());
    pw::FileUtils::getInstance().setSearchPaths({pw::fuzz::scratchDir()});
    pw::fuzz::writeFile(pw::fuzz::scratchDir() + "shader/Common_NoMVP.vsh",
                        pw::FileUtils::getInstance().getStringFromFile(pw::fuzz::contentDir() + "shader/Common_NoMVP.vsh"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::size_t split = bytes.find('\0');
    std::string vertexFile = "shader/Common_NoMVP.vsh";
    if (split != std::string_view::npos) {
        vertexFile = "shader/Fuzz.vsh";
        pw::fuzz::writeFile(pw::fuzz::scratchDir() + vertexFile, bytes.substr(0, split));
    }
    pw::fuzz::writeFile(pw::fuzz::scratchDir() + "shader/Fuzz.fsh",
                        split == std::string_view::npos ? bytes : bytes.substr(split + 1));

    pw::GLProgram* program = pw::ShaderManager::getInstance()->addShader("Fuzz", vertexFile, "shader/Fuzz.fsh");
    if (program && (!program->isCompiled() || pw::ShaderManager::getInstance()->getShader("Fuzz") != program)) {
        std::fprintf(stderr, "a program was handed out that is not compiled\n");
        std::abort();
    }
    if (program) {
        // One frame drawn with it: the renderer sets its uniforms and attributes.
        pw::Director::getInstance()->setRenderQueue(g_backend->getRenderQueue());
        pw::Scene* scene = pw::Scene::create();
        pw::Sprite* sprite = pw::Sprite::create();
        sprite->setTextureRect(pw::Rect{0, 0, 16, 16});
        sprite->setGLProgram(program);
        scene->addChild(sprite);
        pw::Director::getInstance()->runWithScene(scene);
        pw::Director::getInstance()->mainLoop(1.0f / 60.0f);
        pw::Director::getInstance()->reset();
    }
    pw::GLProgramCache::getInstance().removeProgram("Fuzz");
    pw::ReleasePool::getInstance().clear();
    return 0;
}
