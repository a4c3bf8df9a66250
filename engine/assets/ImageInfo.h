// The pixel size of a PNG or JPEG read from its first bytes, without decoding,
// so that textures and label metrics know their sizes headless. The renderer
// decodes the pixels later, on its own schedule.
#pragma once

#include <cstddef>
#include <string>

namespace pw {

enum class ImageFormat { Unknown, Png, Jpeg };

struct ImageInfo {
    ImageFormat format = ImageFormat::Unknown;
    int width = 0;
    int height = 0;
};

// Each is false for anything but a well-formed header with a non-zero size;
// truncated data never reads past its end.
bool readPngSize(const unsigned char* data, std::size_t size, int& width, int& height);
bool readJpegSize(const unsigned char* data, std::size_t size, int& width, int& height);
// Tells the format by its signature.
bool readImageInfo(const unsigned char* data, std::size_t size, ImageInfo& out);
// Reads only as much of the file as the header needs (all of it only for a
// JPEG whose frame header sits behind large metadata blocks).
bool readImageInfoFromFile(const std::string& path, ImageInfo& out);

// The largest picture that is decoded: no side beyond what GL can hold (once a
// renderer has told it), and never more decoded bytes than the budget, with
// or without GL. A tiny file may claim any size in its header; this is checked
// before a single pixel is allocated.
inline constexpr std::size_t kPictureByteBudget = std::size_t{64} << 20; // 4096 x 4096 RGBA
inline constexpr int kMaxPictureSideWithoutGL = 16384;
// 0 (or less) forgets the renderer's limit.
void setMaxTextureSide(int side);
int getMaxTextureSide();
// "" for a size that may be decoded, else why not.
std::string describePictureSizeExcess(int width, int height);

} // namespace pw
