// Fuzzes the picture header reader that gives textures and labels their
// sizes before any decoding: any bytes, from memory and from a file, must give
// a clean refusal or a positive size, and both ways must agree.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "FuzzFiles.h"
#include "engine/assets/ImageInfo.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    pw::ImageInfo fromMemory;
    const bool read = pw::readImageInfo(data, size, fromMemory);
    if (read && (fromMemory.width <= 0 || fromMemory.height <= 0 || fromMemory.format == pw::ImageFormat::Unknown)) {
        std::fprintf(stderr, "a picture of %dx%d accepted\n", fromMemory.width, fromMemory.height);
        std::abort();
    }
    const std::string path = pw::fuzz::scratchDir() + "picture";
    pw::fuzz::writeFile(path, std::string_view(reinterpret_cast<const char*>(data), size));
    pw::ImageInfo fromFile;
    const bool readFile = pw::readImageInfoFromFile(path, fromFile);
    if (readFile != read || fromFile.width != fromMemory.width || fromFile.height != fromMemory.height ||
        fromFile.format != fromMemory.format) {
        std::fprintf(stderr, "memory and file disagree: %d %dx%d vs %d %dx%d\n", read, fromMemory.width,
                     fromMemory.height, readFile, fromFile.width, fromFile.height);
        std::abort();
    }
    return 0;
}
