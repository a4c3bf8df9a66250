// The window as the game opens it: made at 960 x 720 and widened to 1280 x 720
// before the first frame. The whole widened window must be drawn, also under the
// offscreen driver, whose GL surface keeps the size it was made with.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/base/ReleasePool.h"
#include "engine/core/Director.h"
#include "engine/core/Layer.h"
#include "engine/core/Scene.h"
#include "engine/platform/Application.h"
#include "engine/render/GLRenderer.h"

using namespace pw;

namespace {

class WideningDelegate final : public ApplicationDelegate {
public:
    bool onLaunch() override
    {
        Application* app = Application::getInstance();
        if (!app->createView("widening", Size{960, 720})) return false;
        app->setFrameSize(Size{1280, 720});
        Director::getInstance()->getView().setDesignResolutionSize(Size{1280, 720}, ResolutionPolicy::NoBorder);
        Scene* scene = Scene::create();
        scene->addChild(LayerColor::create(Color4B{255, 0, 0, 255}));
        Director::getInstance()->runWithScene(scene);
        scene->schedule([this](float) {
            if (GLRenderer* renderer = GLRenderer::getCurrent()) {
                Image screen = renderer->readScreen();
                width = screen.getWidth();
                rightEdge = screen.getPixel(1250, 360);
            }
        }, 0.0f, "look");
        return true;
    }
    void onEnterBackground() override {}
    void onEnterForeground() override {}
    void onExit() override {}
    int width = 0;
    Color4B rightEdge;
};

} // namespace

TEST(SdlBackend, AViewWidenedBeforeTheFirstFrameIsDrawnWhole)
{
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    auto backend = createSdlBackend();
    WideningDelegate delegate;
    Application application(delegate, *backend);
    if (application.run(3) != 0) GTEST_SKIP() << "no GL context under the offscreen driver";
    EXPECT_EQ(delegate.width, 1280);
    EXPECT_EQ(delegate.rightEdge, (Color4B{255, 0, 0, 255}));
    ReleasePool::getInstance().clear();
}
