// What the renderer really puts on screen, read back from a GL ES context under
// SDL's offscreen driver: sprites, tint and flips, clipping both ways, a render
// target saved and re-read, a custom shader, and batching.
#include <gtest/gtest.h>

#include <GLES2/gl2.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "engine/assets/Texture2D.h"
#include "engine/base/RefPtr.h"
#include "engine/base/ReleasePool.h"
#include "engine/core/Director.h"
#include "engine/core/Layer.h"
#include "engine/core/Scene.h"
#include "engine/platform/PlatformBackend.h"
#include "engine/render/ClippingNode.h"
#include "engine/render/GLProgram.h"
#include "engine/render/GLRenderer.h"
#include "engine/render/Image.h"
#include "engine/render/PolygonNode.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Sprite.h"
#include "engine/render/TextureAtlas.h"
#include "engine/render/TextureDecoder.h"
#include "engine/assets/TextureCache.h"
#include "tests/engine/render/OffscreenGLTest.h"
#include <thread>

using namespace pw;

namespace {

// A texture made in memory: `left` on the left half, `right` on the right half.
Texture2D* twoToneTexture(Color4B left, Color4B right, int w = 8, int h = 8)
{
    // Rows are filled one after another, four bytes a pixel, with the colour already multiplied by
    // its alpha. The split is integer division, so an odd width gives its extra column to the
    // right half: with w = 5, columns 0 and 1 are left and 2 to 4 are right.
    std::vector<unsigned char> px;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            Color4B c = premultiplied(x < w / 2 ? left : right);
            px.insert(px.end(), {c.r, c.g, c.b, c.a});
        }
    }
    Texture2D* texture = Texture2D::createWithSize("", w, h);
    // The pixel buffer is moved into the texture, so px must not be read after this call.
    texture->setPixels(std::move(px), w, h);
    return texture;
}

using RenderPixelTest = test::OffscreenGLTest;

// All four are opaque, so premultiplying leaves them unchanged and they can be compared directly
// with pixels read back from the screen. kBlack is also the colour of the cleared background.
constexpr Color4B kRed{255, 0, 0, 255};
constexpr Color4B kBlue{0, 0, 255, 255};
constexpr Color4B kWhite{255, 255, 255, 255};
constexpr Color4B kBlack{0, 0, 0, 255};

} // namespace

TEST_F(RenderPixelTest, SpriteTintAndFlips)
{
    // Eight pixels scaled by 20 and centred on x = 200 cover 120 to 280, with the colour seam at
    // 200. The samples at 150 and 250 lie 50 points either side of it, well away from filtered
    // edges.
    Sprite* plain = Sprite::createWithTexture(twoToneTexture(kRed, kBlue));
    plain->setScale(20.0f); // 160 x 160 on screen
    plain->setPosition(200, 360);
    scene->addChild(plain);

    Sprite* flipped = Sprite::createWithTexture(twoToneTexture(kWhite, kBlack));
    flipped->setScale(20.0f);
    flipped->setPosition(600, 360);
    flipped->setFlippedX(true);
    // The tint multiplies each channel, so the black half stays black whatever the tint, and only
    // the white half shows it.
    flipped->setColor(Color3B{0, 255, 0}); // tint: white turns green
    scene->addChild(flipped);

    Image image = frame();
    EXPECT_EQ(at(image, 150, 360), kRed);
    EXPECT_EQ(at(image, 250, 360), kBlue);
    EXPECT_EQ(at(image, 550, 360), kBlack);               // the white half is now on the right
    EXPECT_EQ(at(image, 650, 360), (Color4B{0, 255, 0, 255}));
    EXPECT_EQ(at(image, 1000, 100), kBlack);              // cleared background
}

TEST_F(RenderPixelTest, ClippingShowsInsideOrOutsideTheStencil)
{
    for (bool inverted : {false, true}) {
        SCOPED_TRACE(inverted ? "inverted" : "plain");
        // Both passes share one scene. Without this the plain clip's red square would still be
        // drawn in the inverted pass, just where black is expected.
        scene->removeAllChildren();
        // The stencil covers 100 to 300 on both axes and the red content 0 to 600. Both sample
        // points therefore lie on the content, and only the stencil decides which of them shows.
        LayerColor* stencil = LayerColor::create(kWhite, 200, 200);
        stencil->setPosition(100, 100);
        ClippingNode* clip = ClippingNode::create(stencil);
        clip->setInverted(inverted);
        clip->addChild(LayerColor::create(kRed, 600, 600));
        scene->addChild(clip);

        Image image = frame();
        Color4B inside = at(image, 200, 200);
        Color4B outside = at(image, 450, 450);
        EXPECT_EQ(inside, inverted ? kBlack : kRed);
        EXPECT_EQ(outside, inverted ? kRed : kBlack);
    }
}

TEST_F(RenderPixelTest, NestedAndRotatedClips)
{
    // Outer: a band; inner: a triangle stencil turned half round. Only their overlap shows.
    LayerColor* band = LayerColor::create(kWhite, 1280, 200);
    band->setPosition(0, 260);
    ClippingNode* outer = ClippingNode::create(band);
    PolygonNode* wedge = PolygonNode::create();
    // The triangle holds the local points with 0 <= x <= y <= 400, so (20, 60) is inside and (40,
    // 20) is not.
    wedge->drawTriangle({0, 0}, {0, 400}, {400, 400}, kWhite);
    ClippingNode* inner = ClippingNode::create(wedge);
    inner->setPosition(640, 360);
    inner->setRotation(180.0f); // local (x, y) lands on (640 - x, 360 - y)
    inner->addChild(LayerColor::create(kBlue, 1280, 1280));
    // The content is shifted to span -640 to 640 in local space, so it lies under all three sample
    // points and a black result can only come from one of the clips.
    inner->getChildren()[0]->setPosition(-640, -640);
    outer->addChild(inner);
    scene->addChild(outer);

    Image image = frame();
    EXPECT_EQ(at(image, 620, 300), kBlue);   // local (20, 60): inside the wedge and the band
    EXPECT_EQ(at(image, 620, 200), kBlack);  // local (20, 160): inside the wedge, below the band
    EXPECT_EQ(at(image, 600, 340), kBlack);  // local (40, 20): inside the band, outside the wedge
}

TEST_F(RenderPixelTest, RenderTargetSavedAsPngAndJpegAndReadAgain)
{
    RenderTexture* target = RenderTexture::create(64, 32);
    ASSERT_NE(target, nullptr);
    LayerColor* left = LayerColor::create(kRed, 32, 32);
    LayerColor* right = LayerColor::create(Color4B{0, 0, 255, 128}, 32, 32);
    right->setPosition(32, 0);
    Node* holder = Node::create();
    holder->addChild(left);
    holder->addChild(right);
    // Clearing to transparent matters for the alpha checks: blended over an opaque clear, the
    // right half would read back as 255 instead of 128.
    target->beginWithClear(Color4F{0, 0, 0, 0});
    // The holder is never added to the scene. It is drawn only here, between beginWithClear and
    // end, and the image is read after end.
    target->render(holder);
    target->end();

    Image image = target->newImage();
    ASSERT_EQ(image.getWidth(), 64);
    EXPECT_EQ(image.getPixel(10, 10), kRed);
    EXPECT_EQ(image.getPixel(50, 10).a, 128);

    std::filesystem::path dir = std::filesystem::temp_directory_path() / "pw-render-test";
    // This succeeds even if the directory is already there, so files left by an interrupted run do
    // not stop the test.
    std::filesystem::create_directories(dir);
    ASSERT_TRUE(image.saveToPNG((dir / "rt.png").string()));
    ASSERT_TRUE(image.saveToJPEG((dir / "rt.jpg").string(), 95));
    Image png, jpg;
    ASSERT_TRUE(png.initWithImageFile((dir / "rt.png").string()));
    ASSERT_TRUE(jpg.initWithImageFile((dir / "rt.jpg").string()));
    EXPECT_EQ(png.getPixel(10, 10), kRed);
    Color4B half = png.getPixel(50, 10);
    EXPECT_EQ(half.a, 128);
    EXPECT_NEAR(half.b, 255, 2); // stored straight, not premultiplied
    // JPEG has no alpha: the half-transparent blue is composited over black.
    Color4B flat = jpg.getPixel(50, 10);
    EXPECT_EQ(flat.a, 255);
    // Blue 255 at alpha 128 over black gives 255 * 128 / 255 = 128. The wide tolerance allows for
    // JPEG's lossy coding.
    EXPECT_NEAR(flat.b, 128, 12);
    std::filesystem::remove_all(dir);
}

TEST_F(RenderPixelTest, ARenderTargetBlendsWhateverStateTheLastFrameLeft)
{
    // A picture may be taken before the first frame of a run is drawn (a
    // capture run draws none but its own): the target sets up the drawing
    // state itself, blending included.
    glDisable(GL_BLEND);
    RenderTexture* target = RenderTexture::create(16, 16);
    ASSERT_NE(target, nullptr);
    LayerColor* half = LayerColor::create(Color4B{0, 0, 255, 128}, 16, 16);
    Node* holder = Node::create();
    holder->addChild(half);
    target->beginWithClear(Color4F{1, 0, 0, 1});
    target->render(holder);
    target->end();
    const Color4B mixed = target->newImage().getPixel(8, 8);
    EXPECT_NEAR(mixed.r, 127, 3) << "the red under the half-clear blue shows";
    EXPECT_NEAR(mixed.b, 128, 3);
    EXPECT_EQ(mixed.a, 255);
}

TEST_F(RenderPixelTest, CustomShaderInvertsColours)
{
    const char* vertex = R"(
attribute vec4 a_position; attribute vec4 a_color; attribute vec2 a_texCoord;
uniform mat4 u_projection; varying vec4 v_color; varying vec2 v_texCoord;
void main() { gl_Position = u_projection * a_position; v_color = a_color; v_texCoord = a_texCoord; })";
    // Colours are premultiplied, so the inverse is alpha minus colour, not one minus colour, which
    // would exceed alpha on transparent pixels. Opaque red (1, 0, 0, 1) becomes (0, 1, 1, 1), the
    // cyan expected below.
    const char* fragment = R"(
varying vec4 v_color; varying vec2 v_texCoord; uniform sampler2D u_texture;
void main() { vec4 c = v_color * texture2D(u_texture, v_texCoord); gl_FragColor = vec4(c.a - c.rgb, c.a); })";
    GLProgram* invert = GLProgram::createWithSources("Invert", vertex, fragment);
    ASSERT_NE(invert, nullptr);
    EXPECT_TRUE(GLProgramCache::getInstance().addProgram(invert, "Invert"));

    Sprite* sprite = Sprite::createWithTexture(twoToneTexture(kRed, kRed));
    sprite->setScale(10.0f);
    sprite->setPosition(300, 300);
    sprite->setGLProgram(GLProgramCache::getInstance().getProgram("Invert"));
    scene->addChild(sprite);
    EXPECT_EQ(at(frame(), 300, 300), (Color4B{0, 255, 255, 255}));

    // A program that does not compile is refused and never cached.
    EXPECT_EQ(GLProgram::createWithSources("Broken", vertex, "void main() { nonsense; }"), nullptr);
    // The program cache is a shared singleton, so names added by this test are taken out again.
    GLProgramCache::getInstance().removeProgram("Invert");

    // The same program from .vsh/.fsh files; a missing or broken file caches nothing.
    std::filesystem::path dir = std::filesystem::temp_directory_path() / "pw-shader-test";
    std::filesystem::create_directories(dir);
    auto write = [&](const char* name, const char* text) {
        std::string path = (dir / name).string();
        FILE* f = std::fopen(path.c_str(), "w");
        std::fputs(text, f);
        std::fclose(f);
        return path;
    };
    std::string vsh = write("invert.vsh", vertex);
    std::string fsh = write("invert.fsh", fragment);
    std::string bad = write("bad.fsh", "void main() { nonsense; }");
    GLProgramCache& cache = GLProgramCache::getInstance();
    EXPECT_NE(cache.loadProgram("InvertFromFiles", vsh, fsh), nullptr);
    EXPECT_NE(cache.getProgram("InvertFromFiles"), nullptr);
    // The vertex file is the good one, so the failure comes from the fragment source alone.
    EXPECT_EQ(cache.loadProgram("BrokenFromFiles", vsh, bad), nullptr);
    EXPECT_EQ(cache.getProgram("BrokenFromFiles"), nullptr);
    EXPECT_EQ(cache.loadProgram("Missing", vsh, (dir / "none.fsh").string()), nullptr);
    cache.removeProgram("InvertFromFiles");
    std::filesystem::remove_all(dir);
}

TEST_F(RenderPixelTest, SpritesSharingATextureShareADrawCall)
{
    RefPtr<Texture2D> a = twoToneTexture(kRed, kRed);
    RefPtr<Texture2D> b = twoToneTexture(kBlue, kBlue);
    for (int i = 0; i < 100; ++i) {
        Sprite* s = Sprite::createWithTexture(a.get());
        s->setPosition(static_cast<float>(10 * i), 100);
        scene->addChild(s);
    }
    frame();
    frame();
    EXPECT_EQ(GLRenderer::getCurrent()->getLastFrameStats().drawCalls, 1u);

    // Small pictures share a page, so alternating them costs nothing more; a
    // picture too large for a page has its own texture and breaks the batch.
    RefPtr<Texture2D> large = twoToneTexture(kBlue, kBlue, TextureAtlas::kMaxPictureSide + 8, 8);
    for (Texture2D* other : {b.get(), large.get()}) {
        scene->removeAllChildren();
        for (int i = 0; i < 100; ++i) {
            Sprite* s = Sprite::createWithTexture(i % 2 ? a.get() : other);
            s->setPosition(static_cast<float>(10 * i), 100);
            scene->addChild(s);
        }
        frame();
        frame();
        EXPECT_EQ(GLRenderer::getCurrent()->getLastFrameStats().drawCalls, other == b.get() ? 1u : 100u);
    }
}

TEST_F(RenderPixelTest, PicturesOnASharedPageDrawAsTheirOwnTexturesDid)
{
    // Two pictures side by side on a page, magnified: each edge shows its own
    // colour up to the border, none of the neighbour's, as clamping did.
    RefPtr<Texture2D> redBlue = twoToneTexture(kRed, kBlue);
    RefPtr<Texture2D> whiteBlack = twoToneTexture(kWhite, kBlack);
    for (int i = 0; i < 2; ++i) {
        Sprite* s = Sprite::createWithTexture(i == 0 ? redBlue.get() : whiteBlack.get());
        s->setScale(20.0f);
        s->setPosition(200.0f + 400.0f * static_cast<float>(i), 360);
        scene->addChild(s);
    }
    // A solid colour between pictures of a page joins their draw.
    auto* bar = LayerColor::create(Color4B{0, 255, 0, 255}, 40, 40);
    bar->setPosition(900, 100);
    scene->addChild(bar);
    Sprite* last = Sprite::createWithTexture(redBlue.get());
    last->setPosition(1100, 600);
    scene->addChild(last);
    Image image = frame();
    frame();
    EXPECT_EQ(GLRenderer::getCurrent()->getLastFrameStats().drawCalls, 1u);
    EXPECT_TRUE(redBlue->isInAtlas());
    EXPECT_EQ(redBlue->getGLName(), whiteBlack->getGLName());
    for (int y : {281, 360, 439}) {
        EXPECT_EQ(at(image, 121, y), kRed) << y;
        EXPECT_EQ(at(image, 279, y), kBlue) << y;
        EXPECT_EQ(at(image, 521, y), kWhite) << y;
        EXPECT_EQ(at(image, 679, y), kBlack) << y;
    }
    EXPECT_EQ(at(image, 920, 120), (Color4B{0, 255, 0, 255}));

    // New, larger pixels take a new place on the page and show.
    std::vector<unsigned char> px(static_cast<std::size_t>(16 * 16) * 4, 255);
    whiteBlack->setPixels(std::move(px), 16, 16);
    image = frame();
    EXPECT_TRUE(whiteBlack->isInAtlas());
    EXPECT_EQ(at(image, 600, 360), kWhite);
    EXPECT_EQ(at(image, 121, 360), kRed);
}

TEST_F(RenderPixelTest, PicturesDecodedOffTheMainThreadAreUploadedOnIt)
{
    std::filesystem::path dir = std::filesystem::temp_directory_path() / "pw-decode-test";
    std::filesystem::create_directories(dir);
    std::string file = (dir / "half.png").string();
    std::vector<std::uint8_t> px;
    for (int i = 0; i < 16; ++i) px.insert(px.end(), {0, 255, 0, 128}); // green at half alpha
    ASSERT_TRUE(Image(4, 4, std::move(px), false).saveToPNG(file));

    bool decoded = false;
    std::thread preload([&] { decoded = decodeTextureInBackground(file); });
    // Joining before decoded is read makes the plain bool enough, and keeps the captured
    // references alive for the whole life of the thread.
    preload.join();
    ASSERT_TRUE(decoded);
    Texture2D* texture = TextureCache::getInstance().getTextureForKey(file);
    ASSERT_NE(texture, nullptr);
    // The decoded pixels wait in memory under the file's path. A GL context is current on one
    // thread at a time, so the upload is left for the drawing thread.
    EXPECT_TRUE(texture->hasPixels());
    EXPECT_FALSE(texture->isUploaded());

    Sprite* sprite = Sprite::createWithTexture(texture);
    sprite->setScale(10.0f);
    sprite->setPosition(100, 100);
    scene->addChild(sprite);
    // Drawing this frame is what uploads the texture: isUploaded was false before it and is true
    // after.
    Color4B c = at(frame(), 100, 100);
    EXPECT_TRUE(texture->isUploaded());
    EXPECT_NEAR(c.g, 128, 2); // premultiplied over black
    EXPECT_EQ(c.r, 0);
    EXPECT_FALSE(decodeTextureInBackground((dir / "missing.png").string()));
    TextureCache::getInstance().removeTexture(texture);
    std::filesystem::remove_all(dir);
}

TEST_F(RenderPixelTest, AColourFillIsTheClearAndOpaquePicturesDrawAlike)
{
    // A full-screen fill first: it is the frame's clear, not a draw.
    scene->addChild(LayerColor::create(kBlue));
    Image filled = frame();
    frame();
    EXPECT_EQ(at(filled, 10, 10), kBlue);
    EXPECT_EQ(at(filled, 1270, 710), kBlue);
    EXPECT_EQ(GLRenderer::getCurrent()->getLastFrameStats().drawCalls, 0u);

    // An opaque picture (drawn without blending) and a half-transparent one
    // over the fill, and a faded copy of the opaque one (blended again).
    Sprite* opaque = Sprite::createWithTexture(twoToneTexture(kRed, kWhite));
    opaque->setScale(20.0f);
    opaque->setPosition(200, 360);
    scene->addChild(opaque);
    Sprite* half = Sprite::createWithTexture(twoToneTexture(Color4B{255, 0, 0, 128}, Color4B{255, 0, 0, 128}));
    half->setScale(20.0f);
    half->setPosition(600, 360);
    scene->addChild(half);
    Sprite* faded = Sprite::createWithTexture(twoToneTexture(kRed, kRed));
    faded->setScale(20.0f);
    faded->setPosition(1000, 360);
    faded->setOpacity(128);
    scene->addChild(faded);
    Image image = frame();
    EXPECT_EQ(at(image, 150, 360), kRed);
    EXPECT_EQ(at(image, 250, 360), kWhite);
    const Color4B mixed = at(image, 600, 360);
    EXPECT_NEAR(mixed.r, 128, 2);
    EXPECT_NEAR(mixed.b, 127, 2);
    const Color4B fadedPixel = at(image, 1000, 360);
    EXPECT_NEAR(fadedPixel.r, 128, 2);
    EXPECT_NEAR(fadedPixel.b, 127, 2);
    EXPECT_EQ(at(image, 200, 600), kBlue);
}

TEST_F(RenderPixelTest, ATransparentDrawStillReplacesWhereItsBlendSaysSo)
{
    scene->addChild(LayerColor::create(kWhite, 1280, 720));
    // Faded out entirely, so its colours are zero: drawn with a blend that
    // keeps nothing of the fill it still shows (as transparent black), drawn
    // with the usual blend it leaves the fill as it was.
    Sprite* replacing = Sprite::createWithTexture(twoToneTexture(kRed, kRed));
    replacing->setScale(20.0f);
    replacing->setPosition(200, 200);
    replacing->setOpacity(0);
    replacing->setBlendFunc(BlendFunc{GL_SRC_ALPHA, GL_ZERO});
    scene->addChild(replacing);
    Sprite* nothing = Sprite::createWithTexture(twoToneTexture(kRed, kRed));
    nothing->setScale(20.0f);
    nothing->setPosition(600, 200);
    nothing->setOpacity(0);
    scene->addChild(nothing);
    Image image = frame();
    EXPECT_EQ(at(image, 200, 200), (Color4B{0, 0, 0, 0}));
    EXPECT_EQ(at(image, 600, 200), kWhite);
}
