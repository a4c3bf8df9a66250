// Fuzzes picture decoding, not only the header: any bytes are decoded as the
// renderer decodes a texture, and a picture that decodes must have the size
// its header claims, fit the budget, and stand every pixel operation the game
// does on it (premultiplying, flipping, reading pixels, the background decode
// onto a texture).
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "FuzzFiles.h"
#include "engine/assets/ImageInfo.h"
#include "engine/assets/TextureCache.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Image.h"
#include "engine/render/TextureDecoder.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    pw::setLogLevel(pw::LogLevel::Silent);
    pw::FileUtils::getInstance().setSearchPaths({pw::fuzz::scratchDir()});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    pw::Image image;
    const bool decoded = image.initWithImageData(data, size, "fuzz input");
    pw::ImageInfo header;
    const bool headerRead = pw::readImageInfo(data, size, header);
    if (decoded) {
        if (!headerRead || image.getWidth() != header.width || image.getHeight() != header.height) {
            std::fprintf(stderr, "decoded %dx%d, the header says %dx%d\n", image.getWidth(), image.getHeight(),
                         header.width, header.height);
            std::abort();
        }
        if (!pw::describePictureSizeExcess(image.getWidth(), image.getHeight()).empty()) {
            std::fprintf(stderr, "a picture beyond the budget was decoded\n");
            std::abort();
        }
        if (image.getData().size() != static_cast<std::size_t>(image.getWidth()) * image.getHeight() * 4) {
            std::fprintf(stderr, "pixel buffer of the wrong size\n");
            std::abort();
        }
        volatile unsigned sink = 0;
        for (int y : {-1, 0, image.getHeight() - 1, image.getHeight()}) {
            for (int x : {-1, 0, image.getWidth() - 1, image.getWidth()}) sink = sink + image.getPixel(x, y).a;
        }
        image.flipVertically();
        image.premultiplyAlpha();
        (void)sink;
    }
    // The same bytes as a texture file, decoded the way the preload does it.
    const std::string name = "picture.png";
    pw::fuzz::writeFile(pw::fuzz::scratchDir() + name, std::string_view(reinterpret_cast<const char*>(data), size));
    pw::TextureCache::getInstance().removeAllTextures();
    const bool onTexture = pw::decodeTextureInBackground(name);
    if (onTexture != decoded) {
        std::fprintf(stderr, "decoded from memory %d, onto a texture %d\n", decoded, onTexture);
        std::abort();
    }
    pw::TextureCache::getInstance().removeAllTextures();
    return 0;
}
