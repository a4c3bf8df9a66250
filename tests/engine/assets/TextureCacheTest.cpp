// Textures read once and shared: sizes straight from the file header, unused
// ones dropped on request while a texture someone holds survives.
#include "engine/assets/TextureCache.h"

#include <thread>

#include <gtest/gtest.h>

#include "engine/assets/ImageBytes.h"
#include "engine/assets/ImageInfo.h"
#include "engine/base/ReleasePool.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/ScratchDir.h"
#include "engine/render/Image.h"

namespace pw {
namespace {

using namespace pw::test;

// Drives the shared TextureCache with small generated images in a scratch folder, which is the
// sole search path while a test runs. The tests keep raw pointers to textures the cache owns and
// read reference counts to see who still holds them. The GPU hook is a plain function pointer
// without captures, so the names it reports gather in this global, which a test clears before use.
std::vector<unsigned> g_releasedGpuNames;
void recordGpuRelease(unsigned glName, int /*atlasSlot*/) { g_releasedGpuNames.push_back(glName); }

class TextureCacheTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(scratch.isValid());
        savedSearchPaths = FileUtils::getInstance().getSearchPaths();
        FileUtils::getInstance().setSearchPaths({scratch.path()});
        // The cache is one instance for the whole process, so textures left by earlier tests would
        // upset the counts.
        cache.removeAllTextures();
        scratch.write("hero.png", makePng(37, 21));
        scratch.write("sky.jpg", makeJpeg(1280, 720));
        // Starts with the first four bytes of a PNG signature, but no size header follows.
        scratch.write("broken.png", std::string("\x89PNG not really"));
    }
    void TearDown() override
    {
        cache.removeAllTextures();
        // Frees textures a test left in the pool, such as the one from createWithSize, before the
        // next test begins.
        ReleasePool::getInstance().clear();
        FileUtils::getInstance().setSearchPaths(savedSearchPaths);
    }

    TextureCache& cache = TextureCache::getInstance();
    ScratchDir scratch;
    std::vector<std::string> savedSearchPaths;
};

TEST_F(TextureCacheTest, AddImageReadsTheSizeOnceAndShares)
{
    Texture2D* hero = cache.addImage("hero.png");
    ASSERT_NE(hero, nullptr);
    EXPECT_EQ(hero->getPixelsWide(), 37);
    EXPECT_EQ(hero->getPixelsHigh(), 21);
    EXPECT_EQ(hero->getContentSize(), Size(37, 21));
    EXPECT_EQ(hero->getPath(), scratch.path() + "hero.png");
    // The one reference is the cache's own: addImage adds none for the caller.
    EXPECT_EQ(hero->getReferenceCount(), 1u);
    EXPECT_FALSE(hero->isUploaded());

    // The relative name and the full path must lead to the same entry, both when adding and when
    // looking up.
    EXPECT_EQ(cache.addImage("hero.png"), hero);
    EXPECT_EQ(cache.addImage(scratch.path() + "hero.png"), hero);
    EXPECT_EQ(cache.getTextureForKey("hero.png"), hero);
    EXPECT_EQ(cache.getTextureForKey(scratch.path() + "hero.png"), hero);

    Texture2D* sky = cache.addImage("sky.jpg");
    ASSERT_NE(sky, nullptr);
    EXPECT_EQ(sky->getContentSize(), Size(1280, 720));
    EXPECT_EQ(cache.getTextureCount(), 2u);
}

TEST_F(TextureCacheTest, MissingOrBrokenImagesAreNotCached)
{
    EXPECT_EQ(cache.addImage("missing.png"), nullptr);
    EXPECT_EQ(cache.addImage("broken.png"), nullptr);
    EXPECT_EQ(cache.getTextureForKey("missing.png"), nullptr);
    EXPECT_EQ(cache.getTextureForKey("broken.png"), nullptr);
    // The lookups would also give null for a stored null entry; the count rules that out.
    EXPECT_EQ(cache.getTextureCount(), 0u);
}

// A 68-byte file may claim 65535 x 65535 pixels (17 GB decoded): refused by
// its header, before anything is decoded or allocated.
TEST_F(TextureCacheTest, PicturesBeyondTheTextureSizeOrTheByteBudgetAreRefused)
{
    struct Case {
        int glSide; // what the renderer reports; 0 without GL
        std::uint32_t width;
        std::uint32_t height;
        bool accepted;
    };
    // At four bytes a pixel, 16384 x 1024 takes 64 MiB and passes, while 8192 x 4096 takes 128 MiB
    // and fails although both sides are within 16384. 16385 x 16 is only about 1 MiB and fails on
    // its side alone. With a GL side of 2048, width and height are each held to that limit.
    const Case cases[] = {
        {0, 65535, 65535, false}, {0, 16384, 1024, true}, {0, 16385, 16, false}, {0, 8192, 4096, false},
        {2048, 2048, 2048, true}, {2048, 2049, 16, false}, {2048, 16, 4096, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height) + " with GL side " +
                     std::to_string(c.glSide));
        setMaxTextureSide(c.glSide);
        const std::vector<unsigned char> header = makePng(c.width, c.height);
        scratch.write("claimed.png", header);
        // Every case reuses one file name, so a texture cached by an accepted case would otherwise
        // answer for the next header.
        cache.removeAllTextures();
        EXPECT_EQ(cache.addImage("claimed.png") != nullptr, c.accepted);
        // The decoder must refuse the same bytes by itself. Accepted sizes are not decoded here,
        // because makePng writes no pixel data.
        if (!c.accepted) {
            Image image;
            EXPECT_FALSE(image.initWithImageData(header.data(), header.size(), "claimed.png"));
        }
    }
    // The limit outlives the test, so it goes back to the value used without GL.
    setMaxTextureSide(0);
}

TEST_F(TextureCacheTest, RemoveUnusedKeepsTexturesHeldElsewhere)
{
    Texture2D* hero = cache.addImage("hero.png");
    ASSERT_NE(cache.addImage("sky.jpg"), nullptr);
    ASSERT_NE(hero, nullptr);
    hero->retain(); // a sprite shows it

    cache.removeUnusedTextures();
    EXPECT_EQ(cache.getTextureForKey("hero.png"), hero);
    EXPECT_EQ(cache.getTextureForKey("sky.jpg"), nullptr);
    EXPECT_EQ(cache.getTextureCount(), 1u);

    // Once the sprite lets go, the next sweep drops it.
    hero->release();
    cache.removeUnusedTextures();
    EXPECT_EQ(cache.getTextureCount(), 0u);
}

TEST_F(TextureCacheTest, RemovingATextureLeavesHoldersAValidObject)
{
    Texture2D* hero = cache.addImage("hero.png");
    ASSERT_NE(hero, nullptr);
    // This second reference keeps the object alive once the cache lets go, so the repeated removal
    // below gets a valid pointer. It also keeps the address occupied, so the texture loaded at the
    // end cannot land there.
    RefPtr<Texture2D> held(hero);
    EXPECT_TRUE(cache.removeTexture(hero));
    EXPECT_FALSE(cache.removeTexture(hero));
    EXPECT_EQ(held->getReferenceCount(), 1u);
    EXPECT_EQ(held->getPixelsWide(), 37);

    ASSERT_NE(cache.addImage("sky.jpg"), nullptr);
    EXPECT_TRUE(cache.removeTextureForKey("sky.jpg"));
    EXPECT_FALSE(cache.removeTextureForKey("sky.jpg"));
    // A new addImage after removal is a new object.
    EXPECT_NE(cache.addImage("hero.png"), hero);
}

TEST_F(TextureCacheTest, TheRendererHearsWhenAnUploadedTextureGoes)
{
    g_releasedGpuNames.clear();
    Texture2D::setGpuReleaseHook(recordGpuRelease);
    Texture2D* hero = cache.addImage("hero.png");
    ASSERT_NE(hero, nullptr);
    // A GL name marks the texture as uploaded, without a real GL context.
    hero->setGLName(17);
    ASSERT_NE(cache.addImage("sky.jpg"), nullptr); // never uploaded
    cache.removeAllTextures();
    // Unhooked before the check, so textures freed later do not reach the recorder.
    Texture2D::setGpuReleaseHook(nullptr);
    EXPECT_EQ(g_releasedGpuNames, (std::vector<unsigned>{17}));
}

TEST_F(TextureCacheTest, PreloadThreadAndMainThreadShareOneTexture)
{
    // Heights run from 16 to 47, so a texture returned for the wrong name would show.
    for (int i = 0; i < 32; ++i) scratch.write("tile" + std::to_string(i) + ".png", makePng(16, 16 + i));
    // Both vectors have their full size before the thread starts and each thread writes only its
    // own; they are compared after the join.
    std::vector<Texture2D*> fromPreload(32, nullptr);
    std::vector<Texture2D*> fromMain(32, nullptr);
    std::thread preload([&] {
        for (int i = 0; i < 32; ++i) fromPreload[i] = cache.addImage("tile" + std::to_string(i) + ".png");
    });
    // Counting down makes the two loops meet from opposite ends, so either thread may be first to
    // ask for a given tile.
    for (int i = 31; i >= 0; --i) fromMain[i] = cache.addImage("tile" + std::to_string(i) + ".png");
    preload.join();
    for (int i = 0; i < 32; ++i) {
        ASSERT_NE(fromMain[i], nullptr);
        EXPECT_EQ(fromPreload[i], fromMain[i]);
        EXPECT_EQ(fromMain[i]->getPixelsHigh(), 16 + i);
        EXPECT_EQ(fromMain[i]->getReferenceCount(), 1u);
    }
    EXPECT_EQ(cache.getTextureCount(), 32u);
}

TEST_F(TextureCacheTest, CreatedTexturesAreAutoreleased)
{
    Texture2D* made = Texture2D::createWithSize("target", 4, 4);
    // The pool holds the new texture's reference, so the test does not release it.
    EXPECT_TRUE(ReleasePool::getInstance().contains(made));
    EXPECT_EQ(made->getContentSize(), Size(4, 4));
}

} // namespace
} // namespace pw
