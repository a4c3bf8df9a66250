// The game's custom shaders. Headless none is handed out. With a GL ES context
// (SDL's offscreen driver) the white world's flip shader turns black pictures
// white and white ones black, leaves transparent texels transparent, and the
// "Gray" file draws exactly as the engine's built-in "Gray".
#include "render/ShaderManager.h"

#include <gtest/gtest.h>

#include "tests/engine/render/OffscreenGLTest.h"

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/assets/Texture2D.h"
#include "engine/base/ReleasePool.h"
#include "engine/core/Director.h"
#include "engine/core/Layer.h"
#include "engine/core/Scene.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/PlatformBackend.h"
#include "engine/render/GLProgram.h"
#include "engine/render/GLRenderer.h"
#include "engine/render/Image.h"
#include "engine/render/Sprite.h"

namespace pw {
namespace {

// Draws small banded textures through shader programs and checks single pixels of the finished
// frame. The fixture lays a grey layer over the scene, show adds a sprite with a chosen program,
// and frame then yields the image that at samples. Sprites must therefore be added before frame is
// called. Two sprites side by side let one frame compare a program with plain drawing or with
// another program.
constexpr Color4B kBlack{0, 0, 0, 255};
constexpr Color4B kWhite{255, 255, 255, 255};
constexpr Color4B kClear{0, 0, 0, 0};
constexpr Color4B kGrey{128, 128, 128, 255};

// An 8 x 8 texture in three vertical bands (already premultiplied).
Texture2D* bands(Color4B left, Color4B middle, Color4B right)
{
    std::vector<unsigned char> px;
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            // Columns 0 to 2 are left, 3 to 5 middle, and 6 and 7 right, so the right band is only
            // two texels wide.
            const Color4B c = x < 3 ? left : x < 6 ? middle : right;
            px.insert(px.end(), {c.r, c.g, c.b, c.a});
        }
    }
    Texture2D* texture = Texture2D::createWithSize("", 8, 8);
    texture->setPixels(std::move(px), 8, 8);
    return texture;
}

TEST(ShaderManagerHeadlessTest, WithoutAContextNoShaderIsHandedOut)
{
    // With a current context the programs could be built, and the null results expected below
    // would not hold.
    if (GLProgram::isGLAvailable()) GTEST_SKIP() << "a GL context is current";
    ShaderManager* shaders = ShaderManager::getInstance();
    EXPECT_EQ(shaders->getFlipBlackWhiteShader(), nullptr);
    EXPECT_EQ(shaders->getGrayShader(), nullptr);
    EXPECT_EQ(shaders->getShader("Gray"), nullptr);
    EXPECT_EQ(shaders->getDefaultShader(), nullptr);
    // The names are plain text and need no context; the contents are compared, not the pointers.
    EXPECT_STREQ(ShaderManager::getCustomShaderName(ShaderManager::FlipBlackWhite), "FlipBlackWhite");
    EXPECT_STREQ(ShaderManager::getCustomShaderName(ShaderManager::Gray), "Gray");
}

class ShaderManagerTest : public test::OffscreenGLTest {
protected:
    void SetUp() override
    {
        test::OffscreenGLTest::SetUp();
        // Without a context nothing below is set up, and TearDown tests the same flag so that it
        // does not restore search paths that were never saved.
        if (!haveGL) return;
        _searchPaths = FileUtils::getInstance().getSearchPaths();
        FileUtils::getInstance().setSearchPaths({std::string(PW_SOURCE_DIR) + "/content/"});
        // Grey is neither black nor white, so a transparent texel shows up as background whether
        // or not the colours are flipped.
        scene->addChild(LayerColor::create(kGrey, 1280, 720));
    }
    void TearDown() override
    {
        if (haveGL) FileUtils::getInstance().setSearchPaths(_searchPaths);
        test::OffscreenGLTest::TearDown();
    }
    // Centres the sprite at x on the line y = 360, where the tests sample. A null program gives
    // the plain drawing used for comparison.
    Sprite* show(Texture2D* texture, GLProgram* program, float x)
    {
        Sprite* sprite = Sprite::createWithTexture(texture);
        sprite->setScale(30.0f); // 240 x 240, each band 90 wide
        sprite->setPosition(x, 360);
        sprite->setGLProgram(program);
        scene->addChild(sprite);
        return sprite;
    }

private:
    std::vector<std::string> _searchPaths;
};

TEST_F(ShaderManagerTest, FlipBlackWhiteTurnsTheBlackWorldIntoTheWhiteOne)
{
    GLProgram* flip = ShaderManager::getInstance()->getFlipBlackWhiteShader();
    ASSERT_NE(flip, nullptr);
    EXPECT_TRUE(flip->isCompiled());
    // Asking by name finds the program the getter made, so it is cached and not built twice.
    EXPECT_EQ(ShaderManager::getInstance()->getShader("FlipBlackWhite"), flip);

    // Left of the sprite's centre by 120 - 45 = 75 points: the middle of the left band.
    show(bands(kBlack, kWhite, kClear), flip, 400);
    // The control: it shows the texture's own colours, so the swap on the left must come from the
    // shader. At 240 wide and 500 apart the two do not overlap.
    show(bands(kBlack, kWhite, kClear), nullptr, 900);
    const Image image = frame();
    EXPECT_EQ(at(image, 400 - 75, 360), kWhite);
    // The middle band runs from 30 left of the centre to 60 right of it, so the centre lies
    // inside.
    EXPECT_EQ(at(image, 400, 360), kBlack);
    // The right band covers 60 to 120 right of the centre, with its middle at 90.
    EXPECT_EQ(at(image, 400 + 90, 360), kGrey); // transparent stays transparent
    EXPECT_EQ(at(image, 900 - 75, 360), kBlack);
    EXPECT_EQ(at(image, 900, 360), kWhite);
}

TEST_F(ShaderManagerTest, TheGrayFileDrawsAsTheBuiltInGray)
{
    ShaderManager* shaders = ShaderManager::getInstance();
    // Stored under a name of its own, so the built-in program fetched below is a separate one.
    GLProgram* fromFile = shaders->addShader("GrayFromFile", "shader/Common_NoMVP.vsh", "shader/Gray.fsh");
    ASSERT_NE(fromFile, nullptr);
    GLProgram* builtIn = GLProgramCache::getInstance().getProgram(GLProgramCache::kGray);
    ASSERT_NE(builtIn, nullptr);
    const Color4B red{255, 0, 0, 255};
    const Color4B blue{0, 0, 255, 255};
    show(bands(red, blue, kWhite), fromFile, 400);
    show(bands(red, blue, kWhite), builtIn, 900);
    const Image image = frame();
    for (float dx : {-75.0f, 0.0f, 90.0f}) EXPECT_EQ(at(image, 400 + dx, 360), at(image, 900 + dx, 360));
    // Two programs that both left red unchanged would also match each other; equal red and green
    // rule that out, as plain red has 255 and 0.
    EXPECT_EQ(at(image, 400 - 75, 360).r, at(image, 400 - 75, 360).g); // grey, not red
    // The program cache is shared, so the extra entry is taken out again.
    GLProgramCache::getInstance().removeProgram("GrayFromFile");
}

TEST_F(ShaderManagerTest, AShaderWithoutItsFileIsNotCached)
{
    ShaderManager* shaders = ShaderManager::getInstance();
    EXPECT_EQ(shaders->getOrCacheShader("NoSuchShader"), nullptr);
    EXPECT_EQ(shaders->getShader("NoSuchShader"), nullptr);
    // Asked again after the failure: the first attempt must not have left an entry that changes
    // the answer.
    EXPECT_EQ(shaders->getOrCacheShader("NoSuchShader"), nullptr);
    ASSERT_NE(shaders->getDefaultShader(), nullptr);
    GLProgram* standard = GLProgramCache::getInstance().getProgram(GLProgramCache::kPositionTextureColor);
    // The default is the engine's own cached program, not a second copy of it.
    EXPECT_EQ(shaders->getDefaultShader(), standard);
}

} // namespace
} // namespace pw
