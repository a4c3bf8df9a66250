/*
 * Finds the picture for a particle description. loadParticleTexture tries the named file through
 * the texture cache and falls back to the embedded data, which decodeParticleImageData takes
 * through base64, inflation, a header check, the full decode and premultiplication. The order
 * matters: sizes are bounded before the costlier stages allocate for them. A failure at any stage
 * of the embedded path yields null.
 */
#include "engine/particles/ParticleTexture.h"

#include "engine/base/Base64.h"
#include "engine/base/Inflate.h"

#include <zlib.h>

#include <climits>

#include "engine/assets/ImageInfo.h"
#include "engine/assets/Texture2D.h"
#include "engine/assets/TextureCache.h"
#include "engine/base/Log.h"
#include "engine/particles/ParticleDescription.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Image.h"

namespace pw {
namespace {

// The first byte, 0x89, begins neither gzip data (0x1F) nor a zlib deflate stream (low four bits
// 8), so a match cannot be mistaken for compressed data.
bool startsWithPngSignature(const std::vector<unsigned char>& bytes)
{
    static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    if (bytes.size() < sizeof kSignature) return false;
    for (std::size_t i = 0; i < sizeof kSignature; ++i) {
        if (bytes[i] != kSignature[i]) return false;
    }
    return true;
}

void warn(const std::string& sourceName, const std::string& what)
{
    logWarning("particle description '" + sourceName + "': " + what);
}

} // namespace

Texture2D* decodeParticleImageData(std::string_view base64, const std::string& textureKey, const std::string& sourceName)
{
    // Base64 is 4/3 of the bytes; a compressed picture within the limit is smaller still.
    if (base64.size() > kMaxParticleImageBytes / 3 * 4 + 1024) {
        // The limit works out at 1398101 * 4 + 1024 = 5593428 characters, the extra 1024 covering
        // rounding and padding.
        warn(sourceName, "textureImageData is larger than an embedded picture may be");
        return nullptr;
    }
    std::vector<unsigned char> compressed;
    if (!decodeBase64(base64, compressed) || compressed.empty()) {
        warn(sourceName, "textureImageData is not base64");
        return nullptr;
    }
    std::vector<unsigned char> bytes;
    if (startsWithPngSignature(compressed)) {
        // This path skips the inflate limit, but the length check above already holds it to about
        // 4 MiB.
        bytes = std::move(compressed); // stored without compression; harmless to accept
    } else if (!inflateBytes(compressed, kMaxParticleImageBytes, bytes)) {
        warn(sourceName, "textureImageData is not gzip or zlib data, or inflates too large");
        return nullptr;
    }
    // Check the header before decoding, so that a tiny file declaring a huge
    // picture never makes the decoder allocate it.
    ImageInfo info;
    if (!readImageInfo(bytes.data(), bytes.size(), info) || info.width > kMaxParticleImageSide ||
        info.height > kMaxParticleImageSide) {
        warn(sourceName, "textureImageData is not a PNG or JPEG of at most " +
                             std::to_string(kMaxParticleImageSide) + " pixels a side");
        return nullptr;
    }
    Image image;
    if (!image.initWithImageData(bytes.data(), bytes.size(), sourceName + " (textureImageData)")) return nullptr;
    // The texture is created with the decoded size but filled using the header's, so the two must
    // agree.
    if (image.getWidth() != info.width || image.getHeight() != info.height) {
        warn(sourceName, "textureImageData decodes to another size than its header says");
        return nullptr;
    }
    // Has to happen before the pixels are handed over, as the particle quads are blended as
    // premultiplied.
    image.premultiplyAlpha();
    Texture2D* texture = Texture2D::createWithSize(textureKey, image.getWidth(), image.getHeight());
    if (texture) texture->setPixels(image.takeData(), info.width, info.height);
    return texture;
}

Texture2D* loadParticleTexture(const ParticleDescription& description, const std::string& dirname,
                               const std::string& sourceName)
{
    const std::string& name = description.textureFileName;
    bool hasData = !description.textureImageData.empty();
    if (!name.empty()) {
        if (!FileUtils::isPlainRelativeName(name)) {
            // A refused name is not the end: embedded data, if present, is still tried below.
            warn(sourceName, "texture name '" + name + "' refused: only plain relative names are read");
        } else {
            // Next to the description first, so an effect and its picture travel together.
            FileUtils& files = FileUtils::getInstance();
            std::string path;
            if (files.isFileExist(dirname + name)) path = files.fullPathForFilename(dirname + name);
            else if (files.isFileExist(name)) path = files.fullPathForFilename(name);
            if (!path.empty()) {
                // If the cache cannot load the file, control falls through to the embedded data.
                if (Texture2D* texture = TextureCache::getInstance().addImage(path)) return texture;
            } else if (!hasData) {
                // Warned about only without embedded data, since otherwise the fallback may still
                // supply the picture.
                warn(sourceName, "texture '" + name + "' not found");
            }
        }
    }
    if (!hasData) return nullptr;
    // The suffix keeps the embedded picture's key apart from the file's own path: "fx/" and
    // "spark.png" give "fx/spark.png#textureImageData". Without a file name, the source name tells
    // pictures apart.
    std::string key = (name.empty() ? sourceName : dirname + name) + "#textureImageData";
    return decodeParticleImageData(description.textureImageData, key, sourceName);
}

} // namespace pw
