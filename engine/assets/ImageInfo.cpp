/*
 * Parses PNG and JPEG headers by hand to learn a picture's size, and judges whether a size is
 * small enough to decode. The file reader loads a first block and passes it to the in-memory
 * reader, which picks a parser by signature. A PNG has its size at fixed offsets, while a JPEG
 * needs a walk over its marker segments. The side limit used by the size check is one atomic
 * shared by the whole process.
 */
#include "engine/assets/ImageInfo.h"

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace pw {
namespace {

constexpr unsigned char kPngSignature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};

unsigned readBigEndian32(const unsigned char* p)
{
    // Each byte is widened to unsigned before shifting, since a top byte of 0x80 or more shifted
    // by 24 would not fit a signed int.
    return (static_cast<unsigned>(p[0]) << 24) | (static_cast<unsigned>(p[1]) << 16) |
           (static_cast<unsigned>(p[2]) << 8) | static_cast<unsigned>(p[3]);
}

unsigned readBigEndian16(const unsigned char* p)
{
    return (static_cast<unsigned>(p[0]) << 8) | static_cast<unsigned>(p[1]);
}

bool hasPngSignature(const unsigned char* data, std::size_t size)
{
    if (size < sizeof kPngSignature) return false;
    for (std::size_t i = 0; i < sizeof kPngSignature; ++i) {
        if (data[i] != kPngSignature[i]) return false;
    }
    return true;
}

bool hasJpegSignature(const unsigned char* data, std::size_t size)
{
    return size >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF;
}

// Truncated means that more bytes might still bring a frame header, Malformed that they would not
// help. readImageInfoFromFile reads on only for Truncated.
enum class JpegScan { Found, Malformed, Truncated };

// Walks the marker segments up to the first frame header (SOF0..SOF15 but not
// DHT, JPG or DAC, which share that range of codes).
JpegScan scanJpeg(const unsigned char* data, std::size_t size, int& width, int& height)
{
    if (size < 2) return JpegScan::Truncated;
    if (data[0] != 0xFF || data[1] != 0xD8) return JpegScan::Malformed;
    std::size_t pos = 2;
    for (;;) {
        // Bytes between segments are not allowed, but writers leave them; skip
        // to the next marker and then over any 0xFF fill bytes.
        while (pos < size && data[pos] != 0xFF) ++pos;
        while (pos < size && data[pos] == 0xFF) ++pos;
        if (pos >= size) return JpegScan::Truncated;
        const unsigned char marker = data[pos++];
        if (marker == 0xD8 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) continue; // no length
        if (marker == 0xD9 || marker == 0xDA || marker == 0x00) return JpegScan::Malformed; // end or scan before any frame
        if (pos + 2 > size) return JpegScan::Truncated;
        const unsigned length = readBigEndian16(data + pos);
        // The length counts its own two bytes, so a smaller value cannot be real.
        if (length < 2) return JpegScan::Malformed;
        const bool isFrame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (isFrame) {
            // length(2) precision(1) height(2) width(2) components(1)
            if (length < 8) return JpegScan::Malformed;
            if (pos + 7 > size) return JpegScan::Truncated;
            height = static_cast<int>(readBigEndian16(data + pos + 3));
            width = static_cast<int>(readBigEndian16(data + pos + 5));
            // A zero height would be given later by a DNL marker; we do not follow that.
            return (width > 0 && height > 0) ? JpegScan::Found : JpegScan::Malformed;
        }
        // pos stands on the length field, which counts itself: at pos 4 a length of 16 leads to
        // 20, just behind the segment. A jump past the end is caught by the bounds checks at the
        // top of the loop and gives Truncated.
        pos += length;
    }
}

} // namespace

bool readPngSize(const unsigned char* data, std::size_t size, int& width, int& height)
{
    // signature(8) chunk length(4) "IHDR"(4) width(4) height(4)
    if (!data || size < 24 || !hasPngSignature(data, size)) return false;
    // IHDR must come first in a PNG and its data is always 13 bytes long, which is what makes the
    // fixed offsets below valid.
    if (readBigEndian32(data + 8) != 13) return false;
    if (data[12] != 'I' || data[13] != 'H' || data[14] != 'D' || data[15] != 'R') return false;
    const unsigned w = readBigEndian32(data + 16);
    const unsigned h = readBigEndian32(data + 20);
    // Anything above 0x7FFFFFFF would not fit the int results.
    if (w == 0 || h == 0 || w > 0x7FFFFFFFu || h > 0x7FFFFFFFu) return false;
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

bool readJpegSize(const unsigned char* data, std::size_t size, int& width, int& height)
{
    if (!data) return false;
    // Scanning into locals leaves the caller's width and height untouched on failure; scanJpeg may
    // already have written a zero size when it reports Malformed.
    int w = 0;
    int h = 0;
    if (scanJpeg(data, size, w, h) != JpegScan::Found) return false;
    width = w;
    height = h;
    return true;
}

bool readImageInfo(const unsigned char* data, std::size_t size, ImageInfo& out)
{
    if (!data) return false;
    // Filled locally and copied out only on success, so a failed read never leaves out half set.
    ImageInfo info;
    if (hasPngSignature(data, size)) {
        info.format = ImageFormat::Png;
        if (!readPngSize(data, size, info.width, info.height)) return false;
    } else if (hasJpegSignature(data, size)) {
        info.format = ImageFormat::Jpeg;
        if (!readJpegSize(data, size, info.width, info.height)) return false;
    } else {
        return false;
    }
    out = info;
    return true;
}

bool readImageInfoFromFile(const std::string& path, ImageInfo& out)
{
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return false;
    // Enough for a PNG and for most JPEGs; a JPEG cut short here is read whole.
    std::vector<unsigned char> head(64 * 1024);
    std::size_t got = std::fread(head.data(), 1, head.size(), file);
    head.resize(got);
    bool ok = readImageInfo(head.data(), head.size(), out);
    // A first read shorter than the full block already reached the end of the file, so only a full
    // block can have more behind it.
    if (!ok && got == 64 * 1024 && hasJpegSignature(head.data(), head.size())) {
        int w = 0;
        int h = 0;
        // The scan is repeated because readImageInfo gives only true or false, and a malformed
        // JPEG is not worth reading to its end.
        if (scanJpeg(head.data(), head.size(), w, h) == JpegScan::Truncated) {
            unsigned char chunk[16384];
            std::size_t n = 0;
            while ((n = std::fread(chunk, 1, sizeof chunk, file)) > 0) head.insert(head.end(), chunk, chunk + n);
            // Parsing starts over from the first byte, now with the whole file in memory.
            ok = readImageInfo(head.data(), head.size(), out);
        }
    }
    std::fclose(file);
    return ok;
}

namespace {
// 0 means that no renderer has given a limit. Atomic because addImage may check sizes on the
// preload thread.
std::atomic<int> g_maxTextureSide{0};
} // namespace

void setMaxTextureSide(int side)
{
    g_maxTextureSide = side > 0 ? side : 0;
}

int getMaxTextureSide()
{
    // Loaded once, so that the value tested is also the value returned.
    const int side = g_maxTextureSide.load();
    return side > 0 ? side : kMaxPictureSideWithoutGL;
}

std::string describePictureSizeExcess(int width, int height)
{
    const int side = getMaxTextureSide();
    const std::string size = std::to_string(width) + " x " + std::to_string(height) + " pixels";
    if (width > side || height > side) {
        return size + " is wider or taller than the " + std::to_string(side) + " a texture may be";
    }
    // Four bytes per pixel, multiplied in 64 bits so that large sides do not overflow. With a side
    // limit of 16384, 5000 x 4000 passes the side check but needs 80000000 bytes, reported as 76
    // MiB against 64. Exactly 4096 x 4096 still fits.
    const auto bytes = static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height) * 4u;
    if (bytes > kPictureByteBudget) {
        return size + " needs " + std::to_string(bytes >> 20) + " MiB, more than the " +
               std::to_string(kPictureByteBudget >> 20) + " MiB a picture may take";
    }
    return {};
}

} // namespace pw
