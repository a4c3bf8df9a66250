// Sprites without a GPU: their size comes from the picture, and the quad they
// would draw has the right corners, texture coordinates, flips and colour.
#include <gtest/gtest.h>

#include "engine/assets/SpriteFrame.h"
#include "engine/assets/Texture2D.h"
#include "engine/base/RefPtr.h"
#include "engine/base/ReleasePool.h"
#include "engine/core/QuadCorners.h"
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
    // The edges inside the sheet are pulled in by half a texel (10.5, 29.5, 9.5
    // texels); the top edge lies on the sheet's border and stays.
    expectCorner(q.bottomLeft, 90, 95, 0.105f, 0.19f);
    expectCorner(q.topRight, 110, 105, 0.295f, 0.0f);
    EXPECT_EQ(queue.lastTexture, sheet.get());
}

TEST_F(SpriteTest, FlipsSwapCoordinatesNotCorners)
{
    Sprite* sprite = Sprite::createWithTexture(sheet.get(), Rect{0, 0, 50, 50});
    sprite->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
    sprite->setFlippedX(true);
    sprite->setFlippedY(true);
    Quad q = sprite->buildQuad(AffineTransform::IDENTITY);
    expectCorner(q.bottomLeft, 0, 0, 0.495f, 0.0f);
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
    // The picture's top-left corner is the stored area's top-right corner
    // (every edge of this one lies inside the sheet: half a texel in).
    EXPECT_NEAR(q.topLeft.u, 0.695f, 1e-5f);
    EXPECT_NEAR(q.topLeft.v, 0.21f, 1e-5f);
    EXPECT_NEAR(q.bottomRight.u, 0.605f, 1e-5f);
    EXPECT_NEAR(q.bottomRight.v, 0.59f, 1e-5f);
}

TEST_F(SpriteTest, APictureCutFromASheetNeverSamplesItsNeighbour)
{
    // Linear filtering at the last texel of a frame would blend in the next
    // frame of the sheet; a whole texture clamps at its border instead.
    struct Case {
        Rect rect;
        float left, right, top, bottom; // texels
    };
    const Case cases[] = {
        {{0, 0, 100, 50}, 0, 100, 0, 50},       // the whole sheet: nothing moves
        {{40, 10, 20, 20}, 40.5f, 59.5f, 10.5f, 29.5f}, // inside it: every edge in
        {{0, 30, 30, 20}, 0, 29.5f, 30.5f, 50}, // in a corner: only the inner edges
        {{40, 0, 1, 1}, 40, 41, 0, 1},          // a single texel has nothing to give
    };
    for (const Case& c : cases) {
        const QuadTexCoords coords = QuadTexCoords::forTextureRect(c.rect, false, 100, 50);
        EXPECT_NEAR(coords.topLeft.u * 100, c.left, 1e-3f) << c.rect.origin.x;
        EXPECT_NEAR(coords.bottomRight.u * 100, c.right, 1e-3f) << c.rect.origin.x;
        EXPECT_NEAR(coords.topLeft.v * 50, c.top, 1e-3f) << c.rect.origin.y;
        EXPECT_NEAR(coords.bottomRight.v * 50, c.bottom, 1e-3f) << c.rect.origin.y;
    }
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
