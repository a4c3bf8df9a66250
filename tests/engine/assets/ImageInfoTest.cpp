// Texture sizes come from image headers alone. A broken or cut-off picture must
// read as "no size" and never as a wrong one, nor read past its bytes.
#include "engine/assets/ImageInfo.h"

#include <gtest/gtest.h>

#include "engine/assets/ImageBytes.h"
#include "engine/platform/ScratchDir.h"

namespace pw {
namespace {

using namespace pw::test;

// One reader call's result: the returned flag and both out-parameters. The sizes start at -1,
// which no case expects, so a reader that returns true without writing them fails the size checks
// instead of passing by luck.
struct Sized {
    bool ok = false;
    int width = -1;
    int height = -1;
};

// Passes exactly the vector's own bytes and length, so whatever a test cuts off is really gone
// from the reader's view.
Sized pngSize(const std::vector<unsigned char>& bytes)
{
    Sized s;
    s.ok = readPngSize(bytes.data(), bytes.size(), s.width, s.height);
    return s;
}

Sized jpegSize(const std::vector<unsigned char>& bytes)
{
    Sized s;
    s.ok = readJpegSize(bytes.data(), bytes.size(), s.width, s.height);
    return s;
}

TEST(ImageInfoTest, ReadsPngSizeFromIhdr)
{
    // Width and height differ, so reading the two fields in the wrong order shows up.
    Sized s = pngSize(makePng(37, 21));
    EXPECT_TRUE(s.ok);
    EXPECT_EQ(s.width, 37);
    EXPECT_EQ(s.height, 21);
    // The largest width a PNG may state and also the largest that fits a 32-bit int. The reject
    // test below takes the next value up, 0x80000000.
    s = pngSize(makePng(0x7FFFFFFF, 1));
    EXPECT_TRUE(s.ok);
    EXPECT_EQ(s.width, 0x7FFFFFFF);
}

TEST(ImageInfoTest, RejectsBadPngHeaders)
{
    // Damages one byte of a good 10 × 10 file. makePng puts the signature at 0 to 7, the IHDR
    // length at 8 to 11, its type at 12 to 15, the width at 16 to 19 and the height at 20 to 23.
    // So byte 11 turns the length 13 into 12, and byte 12 turns "IHDR" into "iHDR". The chunk's
    // CRC is not recomputed.
    auto withByte = [](std::size_t at, unsigned char value) {
        std::vector<unsigned char> b = makePng(10, 10);
        b[at] = value;
        return b;
    };
    const struct {
        const char* label;
        std::vector<unsigned char> bytes;
    } cases[] = {
        {"signature", withByte(1, 'Q')},
        {"ihdr length", withByte(11, 12)},
        {"first chunk not ihdr", withByte(12, 'i')},
        {"zero width", makePng(0, 10)},
        {"zero height", makePng(10, 0)},
        {"width past 2^31-1", makePng(0x80000000u, 10)},
        {"empty", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_FALSE(pngSize(c.bytes).ok);
    }
    const std::vector<unsigned char> full = makePng(10, 10);
    // The height ends at offset 24 (8 signature + 4 length + 4 type + 4 width + 4 height), so
    // every prefix of 0 to 23 bytes lacks part of the size. Each cut is copied into a vector of
    // its own, so a read past n leaves the buffer instead of finding the real bytes.
    for (std::size_t n = 0; n < 24; ++n) {
        std::vector<unsigned char> cut(full.begin(), full.begin() + static_cast<std::ptrdiff_t>(n));
        EXPECT_FALSE(pngSize(cut).ok) << "cut at " << n;
    }
}

TEST(ImageInfoTest, ReadsJpegSizeFromTheFrameHeader)
{
    // Huffman tables (0xC4) sit in the frame-marker range but are no frame:
    // read as one they would give 4369 × 8738.
    std::vector<unsigned char> huffmanFirst;
    // makeJpeg adds its own APP0 only when nothing is passed in front, so this list has to bring
    // one.
    appendJpegSegment(huffmanFirst, 0xE0, jfifApp0());
    appendJpegSegment(huffmanFirst, 0xC4, {0x00, 0x22, 0x22, 0x11, 0x11, 0x01, 0x02});
    // 0xCC is the other kind of table inside the frame-marker range. Taken for a frame, its body
    // would read as height 0x3333 and width 0x4444, that is 17476 × 13107.
    appendJpegSegment(huffmanFirst, 0xCC, {0x10, 0x33, 0x33, 0x44, 0x44});
    // Together with the 0xFF that appendJpegSegment writes, four 0xFF bytes stand before 0xDB. A
    // reader that takes the second one as the marker loses its place and misses the frame.
    huffmanFirst.insert(huffmanFirst.end(), {0xFF, 0xFF, 0xFF}); // fill bytes before the next marker
    appendJpegSegment(huffmanFirst, 0xDB, std::vector<unsigned char>(65, 1));

    // Each pair of sizes is unequal because JPEG stores height before width. 65535 is the most the
    // 16-bit field can hold and must not come back negative.
    const struct {
        const char* label;
        std::vector<unsigned char> bytes;
        int width;
        int height;
    } cases[] = {
        {"baseline", makeJpeg(640, 480), 640, 480},
        {"progressive", makeJpeg(3, 2, 0xC2), 3, 2},
        {"lossless", makeJpeg(65535, 1, 0xC3), 65535, 1},
        {"tables before the frame", makeJpeg(1280, 720, 0xC0, huffmanFirst), 1280, 720},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        Sized s = jpegSize(c.bytes);
        EXPECT_TRUE(s.ok);
        EXPECT_EQ(s.width, c.width);
        EXPECT_EQ(s.height, c.height);
    }
}

TEST(ImageInfoTest, RejectsBadJpegs)
{
    // A scan header with no frame before it. Compressed data follows a scan, so there are no more
    // segments to walk in search of a size.
    std::vector<unsigned char> scanFirst = {0xFF, 0xD8};
    appendJpegSegment(scanFirst, 0xDA, {1, 1, 0, 0, 63, 0});
    std::vector<unsigned char> endFirst = {0xFF, 0xD8, 0xFF, 0xD9};
    // A segment's length counts its own two bytes, so 2 is the smallest legal value. With 1,
    // subtracting those two would give a body size below zero, or a huge one in unsigned
    // arithmetic.
    std::vector<unsigned char> shortLength = {0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x01};
    // Length 5 leaves a body of three bytes: precision 8 and height 1. The width bytes 0, 1 are in
    // the buffer but outside the segment, so a reader that ignores the length would report 1 × 1.
    std::vector<unsigned char> shortFrame = {0xFF, 0xD8, 0xFF, 0xC0, 0x00, 0x05, 8, 0, 1, 0, 1};
    // The segment claims 0xFFF0 (65520) bytes and only three follow, so skipping it must not move
    // the read position past the buffer.
    std::vector<unsigned char> pastTheEnd = {0xFF, 0xD8, 0xFF, 0xE0, 0xFF, 0xF0, 1, 2, 3};
    const struct {
        const char* label;
        std::vector<unsigned char> bytes;
    } cases[] = {
        {"scan before frame", scanFirst},   {"end before frame", endFirst},
        {"segment length < 2", shortLength}, {"frame header too short", shortFrame},
        {"length past the end", pastTheEnd}, {"zero height", makeJpeg(10, 0)},
        {"zero width", makeJpeg(0, 10)},     {"not a jpeg", makePng(4, 4)},
        {"empty", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_FALSE(jpegSize(c.bytes).ok);
    }
    // Every cut before the frame header's size bytes fails; none reads beyond.
    const std::vector<unsigned char> full = makeJpeg(640, 480);
    // Counts up to the end of the width: SOI 2, the whole APP0 segment 18 (marker 2, length 2,
    // body 14), frame marker 2, frame length 2, then precision 1, height 2 and width 2. That makes
    // 29.
    const std::size_t sizeEnd = 2 + 18 + 2 + 2 + 5;
    for (std::size_t n = 0; n < sizeEnd; ++n) {
        std::vector<unsigned char> cut(full.begin(), full.begin() + static_cast<std::ptrdiff_t>(n));
        EXPECT_FALSE(jpegSize(cut).ok) << "cut at " << n;
    }
    // Those 29 bytes are enough, though the frame header declares a length of 17 and its component
    // list is cut off. A reader that insisted on the whole segment would fail here.
    std::vector<unsigned char> exact(full.begin(), full.begin() + static_cast<std::ptrdiff_t>(sizeEnd));
    EXPECT_TRUE(jpegSize(exact).ok);
}

TEST(ImageInfoTest, TellsTheFormatFromTheSignature)
{
    ImageInfo info;
    std::vector<unsigned char> png = makePng(8, 9);
    ASSERT_TRUE(readImageInfo(png.data(), png.size(), info));
    EXPECT_EQ(info.format, ImageFormat::Png);
    EXPECT_EQ(info.width, 8);
    std::vector<unsigned char> jpeg = makeJpeg(5, 6);
    ASSERT_TRUE(readImageInfo(jpeg.data(), jpeg.size(), info));
    EXPECT_EQ(info.format, ImageFormat::Jpeg);
    EXPECT_EQ(info.height, 6);
    // A well-formed start of a 1 × 1 GIF: a real image signature, but not one of the two formats
    // that are read.
    std::vector<unsigned char> gif = {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0};
    EXPECT_FALSE(readImageInfo(gif.data(), gif.size(), info));
    // A null pointer with size 0 must be refused before any signature byte is looked at.
    EXPECT_FALSE(readImageInfo(nullptr, 0, info));
}

TEST(ImageInfoTest, ReadsFilesWithLargeMetadataBeforeTheFrame)
{
    ScratchDir scratch;
    ASSERT_TRUE(scratch.isValid());
    // Two full-size metadata segments put the frame header past the first read.
    std::vector<unsigned char> metadata;
    // Each segment takes 65004 bytes with marker and length, so the frame header starts at 2 + 2 ×
    // 65004 = 130010. The body must stay at or below 65533 bytes, as the 16-bit length counts
    // itself too. The filler holds no 0xFF, so nothing in it looks like a marker.
    appendJpegSegment(metadata, 0xE1, std::vector<unsigned char>(65000, 0xAB));
    appendJpegSegment(metadata, 0xE2, std::vector<unsigned char>(65000, 0xCD));
    const std::string photo = scratch.write("photo.jpg", makeJpeg(4000, 3000, 0xC0, metadata));
    ImageInfo info;
    ASSERT_TRUE(readImageInfoFromFile(photo, info));
    EXPECT_EQ(info.width, 4000);
    EXPECT_EQ(info.height, 3000);

    const std::string png = scratch.write("tile.png", makePng(64, 32));
    ASSERT_TRUE(readImageInfoFromFile(png, info));
    EXPECT_EQ(info.format, ImageFormat::Png);
    EXPECT_EQ(info.width, 64);
    EXPECT_FALSE(readImageInfoFromFile(scratch.path() + "missing.png", info));
}

} // namespace
} // namespace pw
