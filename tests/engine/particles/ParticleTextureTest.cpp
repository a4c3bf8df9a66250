// The picture of an effect: a file next to the description before one on the
// search paths, names that try to leave the folder refused, and embedded
// pictures decoded (or refused) without trusting a byte of them.
#include "engine/particles/ParticleTexture.h"

#include "engine/base/Base64.h"
#include "engine/base/Inflate.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/assets/ImageBytes.h"
#include "engine/assets/Texture2D.h"
#include "engine/assets/TextureCache.h"
#include "engine/base/RefPtr.h"
#include "engine/base/ReleasePool.h"
#include "engine/particles/ParticleDescription.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/ScratchDir.h"

namespace pw {
namespace {

using namespace pw::test;

// A 2x1 PNG, straight alpha: (255, 0, 0, 128) then (0, 255, 0, 255); made with
// Python's zlib and struct, then gzip (mtime 0) or zlib, then base64.
const char* const kTinyPngGzip =
    "H4sIAAAAAAACA+sM8HPn5ZLiYmBg4PX0cAkC0kxAzMjBBiS/KNV3ASlBTxfHkIpbyT/OH7hw4MP8h/YMfLXMddMlee4BJRk8Xf1c1jklNAEAUwrdekoAAAA=";
// The same picture in the other wrapping, so both must decode to equal pixels.
const char* const kTinyPngZlib =
    "eJzrDPBz5+WS4mJgYOD19HAJAtJMQMzIwQYkvyjVdwEpQU8Xx5CKW8k/zh+4cODD/If2DHy1zHXTJXnuASUZPF39XNY5JTQBAGtOFFQ=";

// Takes eight bits in and gives six out, holding the rest in buffer. Three bytes leave nothing
// over: 8 bits give one character and leave 2, then 10 give one and leave 4, then 12 give two. No
// padding is written, which decodeBase64 accepts.
std::string base64Of(const std::vector<unsigned char>& bytes)
{
    static const char* kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    unsigned buffer = 0;
    int bits = 0;
    for (unsigned char b : bytes) {
        // Old bits shifted out at the top are lost without harm, because only the lowest few are
        // still waiting to be written.
        buffer = (buffer << 8) | b;
        bits += 8;
        while (bits >= 6) {
            bits -= 6;
            out.push_back(kAlphabet[(buffer >> bits) & 63u]);
        }
    }
    // Leftover bits are moved to the top of a last group of six and filled with zeros. Eight bytes
    // are 64 bits: ten characters, then 4 bits shifted left by 2 for an eleventh.
    if (bits > 0) out.push_back(kAlphabet[(buffer << (6 - bits)) & 63u]);
    return out;
}

class ParticleTextureTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(scratch.isValid());
        savedSearchPaths = FileUtils::getInstance().getSearchPaths();
        FileUtils::getInstance().setSearchPaths({scratch.path()});
        TextureCache::getInstance().removeAllTextures();
    }
    void TearDown() override
    {
        // The cache and the pool are emptied so that textures loaded by one test do not last into
        // the next.
        TextureCache::getInstance().removeAllTextures();
        ReleasePool::getInstance().clear();
        FileUtils::getInstance().setSearchPaths(savedSearchPaths);
    }

    ScratchDir scratch;
    std::vector<std::string> savedSearchPaths;
};

TEST_F(ParticleTextureTest, Base64SkipsBlanksAndRefusesOtherCharacters)
{
    struct Case {
        const char* text;
        bool ok;
        std::vector<unsigned char> bytes;
    };
    const Case cases[] = {
        {"TWFu", true, {'M', 'a', 'n'}},
        {"TW\n Fu\r\n", true, {'M', 'a', 'n'}},
        {"TWE=", true, {'M', 'a'}},
        {"TWE", true, {'M', 'a'}}, // padding is optional
        {"TW*u", false, {}},
        {"TWE=u", false, {}},      // data after padding
        {"T", false, {}},          // six bits make no byte
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // A fresh vector for each case; after a refusal its content is not checked, so callers
        // should not count on it.
        std::vector<unsigned char> out;
        EXPECT_EQ(decodeBase64(c.text, out), c.ok);
        if (c.ok) {
            EXPECT_EQ(out, c.bytes);
        }
    }
}

TEST_F(ParticleTextureTest, EmbeddedGzipOrZlibPngBecomesPremultipliedPixels)
{
    for (const char* data : {kTinyPngGzip, kTinyPngZlib}) {
        RefPtr<Texture2D> texture = decodeParticleImageData(data, "fx.plist#textureImageData", "fx.plist");
        ASSERT_NE(texture, nullptr);
        EXPECT_EQ(texture->getPixelsWide(), 2);
        EXPECT_EQ(texture->getPixelsHigh(), 1);
        // The first pixel's red is multiplied by its alpha, 255 × 128 / 255 = 128, while the
        // second is opaque and stays the same.
        EXPECT_EQ(texture->takePixels(), (std::vector<unsigned char>{128, 0, 0, 128, 0, 255, 0, 255}));
    }
}

TEST_F(ParticleTextureTest, BrokenEmbeddedPicturesAreRefused)
{
    std::vector<unsigned char> gzipBytes;
    ASSERT_TRUE(decodeBase64(kTinyPngGzip, gzipBytes));
    // The gzip header survives the cut, so the failure has to be noticed while inflating.
    std::vector<unsigned char> truncated(gzipBytes.begin(), gzipBytes.begin() + gzipBytes.size() / 2);
    // A header that claims a picture far too large to decode, stored uncompressed.
    std::vector<unsigned char> huge = makePng(60000, 60000);
    // A valid header with no pixel data behind it.
    std::vector<unsigned char> headerOnly = makePng(2, 2);

    // The cases fail at successive stages: the base64 text, the kind of data, the inflating, the
    // claimed size and at last the pixels.
    const std::string cases[] = {
        "not base64 at all!",
        base64Of({1, 2, 3, 4, 5, 6, 7, 8}), // neither gzip, zlib nor PNG
        base64Of(truncated),
        base64Of(huge),
        base64Of(headerOnly),
    };
    for (const std::string& data : cases) {
        SCOPED_TRACE(data);
        EXPECT_EQ(decodeParticleImageData(data, "key", "bad.plist"), nullptr);
    }
}

TEST_F(ParticleTextureTest, TheFileNextToTheDescriptionComesBeforeTheSearchPaths)
{
    // Each picture has its own width, so the width alone tells which file was loaded.
    scratch.write("effects/spark.png", makePng(8, 8));
    scratch.write("spark.png", makePng(4, 4));
    scratch.write("glow.png", makePng(3, 3));
    const std::string effects = scratch.path() + "effects/";

    ParticleDescription d;
    d.textureFileName = "spark.png";
    Texture2D* next = loadParticleTexture(d, effects, "fx.plist");
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->getPixelsWide(), 8);

    d.textureFileName = "glow.png";
    Texture2D* searched = loadParticleTexture(d, effects, "fx.plist");
    ASSERT_NE(searched, nullptr);
    // There is no glow.png in effects, so the search path, which is the scratch folder itself,
    // supplies the one 3 wide.
    EXPECT_EQ(searched->getPixelsWide(), 3);

    // A missing file falls back to the embedded picture.
    d.textureFileName = "missing.png";
    // Both sources are set now, and the embedded one, 2 wide, is used only because the named file
    // is not found.
    d.textureImageData = kTinyPngGzip;
    RefPtr<Texture2D> embedded = loadParticleTexture(d, effects, "fx.plist");
    ASSERT_NE(embedded, nullptr);
    EXPECT_EQ(embedded->getPixelsWide(), 2);
}

TEST_F(ParticleTextureTest, NamesLeavingTheFolderAreRefusedEvenWhenTheFileExists)
{
    scratch.write("spark.png", makePng(4, 4));
    const std::string effects = scratch.path() + "effects/";
    // Joined to the effects folder, the first and third names both lead to the spark.png written
    // above, the third by way of a harmless-looking first part; the second is its full path. A
    // null result therefore comes from the name, not from a missing file.
    for (const std::string& name : {std::string("../spark.png"), scratch.path() + "spark.png",
                                    std::string("effects/../../spark.png")}) {
        SCOPED_TRACE(name);
        ParticleDescription d;
        d.textureFileName = name;
        // No embedded picture is set, so there is nothing to fall back to and a refused name must
        // give null.
        EXPECT_EQ(loadParticleTexture(d, effects, "fx.plist"), nullptr);
    }
}

} // namespace
} // namespace pw
