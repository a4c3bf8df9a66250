// Sprites without a GPU: their size comes from the picture, and the quad they
// would draw has the right corners, texture coordinates, flips and colour.
#include <gtest/gtest.h>

#include "engine/assets/SpriteFrame.h"
#include "engine/assets/Texture2D.h"
#include "engine/base/RefPtr.h"
#include "engine/base/ReleasePool.h"
#include "engine/render/Sprite.h"

using namespace pw;

namespace {

struct RecordingQueue : RenderQueue {
    bool isDrawing() const override { return true; }
    void addQuads(Texture2D* texture, GLProgram*, const BlendFunc&, const Quad* quads, std::size_t count) override
    {
        lastTexture = texture;
        for (std::size_t i = 0; i < count; ++i) seen.push_back(quads[i]);
    }
    Texture2D* lastTexture = nullptr;
    std::vector<Quad> seen;
};

class SpriteTest : public ::testing::Test {
protected:
    void SetUp() override { sheet = Texture2D::createWithSize("sheet.png", 100, 50); }
    void TearDown() override
    {
        sheet.reset();
        ReleasePool::getInstance().clear();
    }
    RefPtr<Texture2D> sheet;
};

void expectCorner(const Vertex& v, float x, float y, float u, float w)
{
    EXPECT_NEAR(v.position.x, x, 1e-4f);
    EXPECT_NEAR(v.position.y, y, 1e-4f);
    EXPECT_NEAR(v.u, u, 1e-5f);
    EXPECT_NEAR(v.v, w, 1e-5f);
}

} // namespace

TEST_F(SpriteTest, TextureRectGivesSizeCornersAndCoordinates)
{
    Sprite* sprite = Sprite::createWithTexture(sheet.get(), Rect{10, 0, 20, 10});
    EXPECT_EQ(sprite->getContentSize(), (Size{20, 10}));
    EXPECT_EQ(sprite->getAnchorPoint(), Vec2::ANCHOR_MIDDLE);
    sprite->setPosition(100, 100);

    RecordingQueue queue;
    sprite->visit(queue, AffineTransform::IDENTITY);
    ASSERT_EQ(queue.seen.size(), 1u);
    const Quad& q = queue.seen[0];
    // Centred on (100, 100); v grows down the image, so the top edge has v = 0.
    expectCorner(q.bottomLeft, 90, 95, 0.1f, 0.2f);
    expectCorner(q.topRight, 110, 105, 0.3f, 0.0f);
    EXPECT_EQ(queue.lastTexture, sheet.get());
}

TEST_F(SpriteTest, FlipsSwapCoordinatesNotCorners)
{
    Sprite* sprite = Sprite::createWithTexture(sheet.get(), Rect{0, 0, 50, 50});
    sprite->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
    sprite->setFlippedX(true);
    sprite->setFlippedY(true);
    Quad q = sprite->buildQuad(AffineTransform::IDENTITY);
    expectCorner(q.bottomLeft, 0, 0, 0.5f, 0.0f);
    expectCorner(q.topRight, 50, 50, 0.0f, 1.0f);
}

TEST_F(SpriteTest, TrimmedAndRotatedFramesKeepTheirUntrimmedSize)
{
    // A 20 x 10 picture stored turned a quarter clockwise (10 wide, 20 high in the
    // sheet), trimmed from 30 x 30 and shifted 2 points right of centre.
    SpriteFrame* frame = SpriteFrame::create(sheet.get(), Rect{60, 10, 20, 10}, true, Vec2{2, 0}, Size{30, 30});
    Sprite* sprite = Sprite::createWithSpriteFrame(frame);
    EXPECT_EQ(sprite->getContentSize(), (Size{30, 30}));
    EXPECT_TRUE(sprite->isFrameDisplayed(frame));
    sprite->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
    Quad q = sprite->buildQuad(AffineTransform::IDENTITY);
    // Drawn area: x 7..27, y 10..20.
    EXPECT_NEAR(q.bottomLeft.position.x, 7.0f, 1e-4f);
    EXPECT_NEAR(q.topRight.position.y, 20.0f, 1e-4f);
    // The picture's top-left corner is the stored area's top-right corner.
    EXPECT_NEAR(q.topLeft.u, 0.7f, 1e-5f);
    EXPECT_NEAR(q.topLeft.v, 0.2f, 1e-5f);
    EXPECT_NEAR(q.bottomRight.u, 0.6f, 1e-5f);
    EXPECT_NEAR(q.bottomRight.v, 0.6f, 1e-5f);
}

TEST_F(SpriteTest, ColourIsTintTimesOpacityPremultiplied)
{
    Sprite* sprite = Sprite::createWithTexture(sheet.get());
    sprite->setColor(Color3B{255, 128, 0});
    sprite->setOpacity(128);
    Quad q = sprite->buildQuad(AffineTransform::IDENTITY);
    EXPECT_EQ(q.bottomLeft.color, (Color4B{128, 64, 0, 128}));
    // Headless queues get nothing and cost nothing.
    RenderQueue headless;
    sprite->visit(headless, AffineTransform::IDENTITY);
    EXPECT_EQ(headless.getVisitCount(), 1u);
    EXPECT_EQ(Sprite::create("no/such/picture.png"), nullptr);
}
