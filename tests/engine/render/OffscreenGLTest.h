// A fixture for tests that draw through a real GL ES context under SDL's
// offscreen driver: one window for the suite, a 1280 x 720 design view, a fresh
// scene per test, and the frame read back from the screen. Tests skip where no
// context can be made.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/base/ReleasePool.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/platform/PlatformBackend.h"
#include "engine/render/GLRenderer.h"
#include "engine/render/Image.h"

namespace pw::test {

class OffscreenGLTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        backend = createSdlBackend().release();
        WindowConfig config;
        config.title = "offscreen test";
        config.vsync = false;
        haveGL = backend->createWindow(config);
    }
    static void TearDownTestSuite()
    {
        Director::getInstance()->reset();
        backend->shutdown();
        delete backend;
        backend = nullptr;
    }
    void SetUp() override
    {
        if (!haveGL) GTEST_SKIP() << "no GL ES context under the offscreen driver here";
        Director* director = Director::getInstance();
        director->getView().setFrameSize(Size{1280, 720});
        director->getView().setDesignResolutionSize(Size{1280, 720}, ResolutionPolicy::NoBorder);
        director->setRenderQueue(backend->getRenderQueue());
        scene = Scene::create();
        director->runWithScene(scene);
    }
    void TearDown() override
    {
        if (!haveGL) return;
        Director::getInstance()->setRenderQueue(nullptr);
        Director::getInstance()->reset();
        ReleasePool::getInstance().clear();
    }
    // Draws a frame and reads the screen back.
    static Image frame()
    {
        Director::getInstance()->mainLoop();
        return GLRenderer::getCurrent()->readScreen();
    }
    // Design point (y up) to the colour on screen.
    static Color4B at(const Image& image, float x, float y)
    {
        return image.getPixel(static_cast<int>(x), image.getHeight() - 1 - static_cast<int>(y));
    }

    static inline PlatformBackend* backend = nullptr;
    static inline bool haveGL = false;
    Scene* scene = nullptr;
};

} // namespace pw::test
