#include "engine/particles/ParticleTexture.h"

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

int base64Value(char c)
{
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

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

bool decodeParticleBase64(std::string_view text, std::vector<unsigned char>& out)
{
    out.clear();
    out.reserve(text.size() / 4 * 3 + 3);
    unsigned buffer = 0;
    int bits = 0;
    bool padding = false;
    for (char c : text) {
        if (isBlank(c)) continue;
        if (c == '=') {
            padding = true;
            continue;
        }
        int v = base64Value(c);
        if (v < 0 || padding) return false; // data after padding is not base64 either
        buffer = (buffer << 6) | static_cast<unsigned>(v);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out.push_back(static_cast<unsigned char>((buffer >> bits) & 0xFFu));
        }
    }
    // Six bits left over cannot come from any byte sequence.
    return bits < 6;
}

bool inflateParticleData(const std::vector<unsigned char>& in, std::size_t maxSize, std::vector<unsigned char>& out)
{
    out.clear();
    if (in.empty() || in.size() > UINT_MAX) return false;
    z_stream stream{};
    // 15 + 32: the largest window, and let zlib tell a gzip header from a zlib one.
    if (inflateInit2(&stream, 15 + 32) != Z_OK) return false;
    stream.next_in = const_cast<Bytef*>(in.data());
    stream.avail_in = static_cast<uInt>(in.size());
    unsigned char chunk[16384];
    int result = Z_OK;
    while (result == Z_OK) {
        stream.next_out = chunk;
        stream.avail_out = sizeof chunk;
        result = inflate(&stream, Z_NO_FLUSH);
        if (result != Z_OK && result != Z_STREAM_END) break;
        std::size_t produced = sizeof chunk - stream.avail_out;
        if (out.size() + produced > maxSize) {
            result = Z_MEM_ERROR;
            break;
        }
        out.insert(out.end(), chunk, chunk + produced);
        // No progress with input left means the stream is stuck (truncated).
        if (result == Z_OK && produced == 0 && stream.avail_in == 0) result = Z_BUF_ERROR;
    }
    inflateEnd(&stream);
    if (result != Z_STREAM_END) out.clear();
    return result == Z_STREAM_END;
}

Texture2D* decodeParticleImageData(std::string_view base64, const std::string& textureKey, const std::string& sourceName)
{
    // Base64 is 4/3 of the bytes; a compressed picture within the limit is smaller still.
    if (base64.size() > kMaxParticleImageBytes / 3 * 4 + 1024) {
        warn(sourceName, "textureImageData is larger than an embedded picture may be");
        return nullptr;
    }
    std::vector<unsigned char> compressed;
    if (!decodeParticleBase64(base64, compressed) || compressed.empty()) {
        warn(sourceName, "textureImageData is not base64");
        return nullptr;
    }
    std::vector<unsigned char> bytes;
    if (startsWithPngSignature(compressed)) {
        bytes = std::move(compressed); // stored without compression; harmless to accept
    } else if (!inflateParticleData(compressed, kMaxParticleImageBytes, bytes)) {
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
    if (image.getWidth() != info.width || image.getHeight() != info.height) {
        warn(sourceName, "textureImageData decodes to another size than its header says");
        return nullptr;
    }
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
            warn(sourceName, "texture name '" + name + "' refused: only plain relative names are read");
        } else {
            // Next to the description first, so an effect and its picture travel together.
            FileUtils& files = FileUtils::getInstance();
            std::string path;
            if (files.isFileExist(dirname + name)) path = files.fullPathForFilename(dirname + name);
            else if (files.isFileExist(name)) path = files.fullPathForFilename(name);
            if (!path.empty()) {
                if (Texture2D* texture = TextureCache::getInstance().addImage(path)) return texture;
            } else if (!hasData) {
                warn(sourceName, "texture '" + name + "' not found");
            }
        }
    }
    if (!hasData) return nullptr;
    std::string key = (name.empty() ? sourceName : dirname + name) + "#textureImageData";
    return decodeParticleImageData(description.textureImageData, key, sourceName);
}

} // namespace pw
