// The layer payload decoders at their edges: the base64 the editor writes
// (wrapped, padded) and streams that try to inflate past the layer.
#include "engine/tmx/TMXLayerData.h"

#include "engine/base/Base64.h"
#include "engine/base/Inflate.h"
#include "engine/base/ZstdDecompress.h"

#include <gtest/gtest.h>

#include "engine/tmx/TMXTestMaps.h"

namespace pw {
namespace {

using namespace pw::test;

TEST(TMXLayerDataTest, Base64ToleratesLineBreaksAndPaddingOnly)
{
    std::vector<unsigned char> out;
    ASSERT_TRUE(decodeBase64("  AQID\r\n\tBA==\n", out));
    EXPECT_EQ(out, (std::vector<unsigned char>{1, 2, 3, 4}));
    ASSERT_TRUE(decodeBase64("AQIDBA", out)); // padding left out
    EXPECT_EQ(out, (std::vector<unsigned char>{1, 2, 3, 4}));
    for (const char* bad : {"AQID*A==", "AQIDB", "AQ==ID", "AQIDBA===", "AQ-_"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(decodeBase64(bad, out));
    }
}

TEST(TMXLayerDataTest, InflatingStopsAtTheLayersSize)
{
    // A megabyte of zeros packs into about a kilobyte: a layer of 4 cells
    // must not inflate it, nor grow its buffer to the stream's size.
    const std::vector<unsigned char> bomb = zlibOf(std::vector<unsigned char>(1 << 20, 0));
    std::vector<unsigned char> out;
    EXPECT_FALSE(inflateBytes(bomb, 16, out));
    EXPECT_LE(out.size(), 17u);

    const std::vector<unsigned char> cells = gidBytes({1, 2, 3, 4});
    for (const auto& packed : {zlibOf(cells), gzipOf(cells)}) {
        ASSERT_TRUE(inflateBytes(packed, 16, out));
        EXPECT_EQ(out, cells);
        const std::vector<unsigned char> cut(packed.begin(), packed.end() - 6);
        EXPECT_FALSE(inflateBytes(cut, 16, out));
    }
}

TEST(TMXLayerDataTest, ZstdStopsAtTheLayersSizeAndRefusesCutFrames)
{
    const std::vector<unsigned char> bomb = zstdOf(std::vector<unsigned char>(1 << 20, 0));
    std::vector<unsigned char> out;
    EXPECT_FALSE(decompressZstd(bomb, 16, out));
    EXPECT_LE(out.size(), 17u);

    const std::vector<unsigned char> cells = gidBytes({1, 2, 3, 4});
    const std::vector<unsigned char> packed = zstdOf(cells);
    ASSERT_TRUE(decompressZstd(packed, 16, out));
    EXPECT_EQ(out, cells);
    // Two frames back to back are one stream.
    std::vector<unsigned char> twice = zstdOf(gidBytes({1, 2}));
    const std::vector<unsigned char> second = zstdOf(gidBytes({3, 4}));
    twice.insert(twice.end(), second.begin(), second.end());
    ASSERT_TRUE(decompressZstd(twice, 16, out));
    EXPECT_EQ(out, cells);
    for (std::size_t cut : {std::size_t{1}, std::size_t{3}, packed.size() - 4}) {
        SCOPED_TRACE(cut);
        EXPECT_FALSE(decompressZstd(std::vector<unsigned char>(packed.begin(), packed.begin() + cut), 16, out));
    }
    std::vector<unsigned char> garbage = packed;
    garbage[0] ^= 0xFF; // not a frame at all
    EXPECT_FALSE(decompressZstd(garbage, 16, out));
}

TEST(TMXLayerDataTest, ZeroCellLayersDecodeToNothing)
{
    std::vector<std::uint32_t> gids{7};
    std::string error;
    EXPECT_TRUE(decodeTMXLayerData("csv", "", " \n", 0, gids, error)) << error;
    EXPECT_TRUE(gids.empty());
    EXPECT_TRUE(decodeTMXLayerData("base64", "", "", 0, gids, error)) << error;
    EXPECT_FALSE(decodeTMXLayerData("csv", "zlib", "1", 1, gids, error));
}

} // namespace
} // namespace pw
