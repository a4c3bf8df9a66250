// The no-border policy: the 1280 x 720 design fills any window, keeping its
// shape, and the visible rectangle is what is left after cropping.
#include <gtest/gtest.h>

#include "engine/core/View.h"

using namespace pw;

TEST(View, NoBorderCropsTheOverflowingSide)
{
    struct Case {
        Size frame;
        Size visible;
        Vec2 origin;
        float scale;
    };
    const Case cases[] = {
        {{1280, 720}, {1280, 720}, {0, 0}, 1.0f},
        {{2560, 1440}, {1280, 720}, {0, 0}, 2.0f},
        {{960, 720}, {960, 720}, {160, 0}, 1.0f},     // 4:3 crops the sides
        {{1280, 1024}, {900, 720}, {190, 0}, 1.4222222f},
        {{2400, 1080}, {1280, 576}, {0, 72}, 1.875f}, // 20:9 crops top and bottom
    };
    for (const Case& c : cases) {
        View view;
        view.setDesignResolutionSize({1280, 720}, ResolutionPolicy::NoBorder);
        view.setFrameSize(c.frame);
        SCOPED_TRACE(testing::Message() << c.frame.width << "x" << c.frame.height);
        EXPECT_NEAR(view.getScaleX(), c.scale, 1e-4f);
        EXPECT_NEAR(view.getVisibleSize().width, c.visible.width, 0.01f);
        EXPECT_NEAR(view.getVisibleSize().height, c.visible.height, 0.01f);
        EXPECT_NEAR(view.getVisibleOrigin().x, c.origin.x, 0.01f);
        EXPECT_NEAR(view.getVisibleOrigin().y, c.origin.y, 0.01f);
    }
}

TEST(View, FramePixelsMapToDesignPoints)
{
    View view;
    view.setDesignResolutionSize({1280, 720}, ResolutionPolicy::NoBorder);
    view.setFrameSize({960, 720});
    // The window's top-left pixel is the visible area's top-left corner.
    Vec2 p = view.frameToDesign(Vec2{0, 0});
    EXPECT_NEAR(p.x, 160.0f, 1e-3f);
    EXPECT_NEAR(p.y, 720.0f, 1e-3f);
    p = view.frameToDesign(Vec2{480, 360});
    EXPECT_NEAR(p.x, 640.0f, 1e-3f);
    EXPECT_NEAR(p.y, 360.0f, 1e-3f);
    // A minimised window (0 x 0) keeps the last scale rather than dividing by zero.
    view.setFrameSize({0, 0});
    EXPECT_NEAR(view.getScaleX(), 1.0f, 1e-4f);
}
