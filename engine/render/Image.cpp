/*
 * Decodes PNG and JPEG bytes into tightly packed RGBA8 rows and encodes such rows back to either
 * format. Loading checks the size in the header, lets SDL_image decode, converts the surface to
 * one pixel format and copies it out row by row. The premultiplied flag travels with the pixels
 * and decides how saving treats alpha: PNG divides it back out, JPEG flattens the colours over
 * black. Both encoders write into a sink in memory, and the finished bytes then go to the atomic
 * write in one piece.
 */
#include "engine/render/Image.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>

#include "engine/assets/ImageInfo.h"
#include "engine/base/Log.h"
#include "engine/platform/AtomicWrite.h"
#include "engine/platform/FileUtils.h"

namespace pw {
namespace {

// A growable in-memory write target, so SDL_image's encoders hand us bytes that
// we then write atomically.
struct ByteSink {
    std::vector<std::uint8_t> bytes;
    // Where the next write lands; after a seek it may lie before the end of the bytes or past it.
    Sint64 position = 0;
};

Sint64 sinkSize(SDL_RWops* rw) { return static_cast<Sint64>(static_cast<ByteSink*>(rw->hidden.unknown.data1)->bytes.size()); }

// Returns the new position, or -1 without moving when it would fall before the start. With 100
// bytes held, an offset of -10 from the end gives 90.
Sint64 sinkSeek(SDL_RWops* rw, Sint64 offset, int whence)
{
    auto* sink = static_cast<ByteSink*>(rw->hidden.unknown.data1);
    Sint64 base = whence == RW_SEEK_SET ? 0 : whence == RW_SEEK_CUR ? sink->position
                                                                    : static_cast<Sint64>(sink->bytes.size());
    if (base + offset < 0) return -1;
    sink->position = base + offset;
    return sink->position;
}

// The sink is for writing only, so a read reports that no objects were read.
size_t sinkRead(SDL_RWops*, void*, size_t, size_t) { return 0; }

// Overwrites from the position on and grows the sink only for what passes its end. With 10 bytes
// held and the position at 8, writing 4 makes the end 12: two bytes are replaced and two added. A
// gap left by seeking past the end is filled with zeros by the resize. The result counts objects,
// not bytes, as SDL expects.
size_t sinkWrite(SDL_RWops* rw, const void* data, size_t size, size_t count)
{
    auto* sink = static_cast<ByteSink*>(rw->hidden.unknown.data1);
    std::size_t n = size * count;
    std::size_t end = static_cast<std::size_t>(sink->position) + n;
    if (end > sink->bytes.size()) sink->bytes.resize(end);
    std::memcpy(sink->bytes.data() + sink->position, data, n);
    sink->position = static_cast<Sint64>(end);
    return count;
}

// Frees the SDL_RWops alone. The sink belongs to the caller, which reads its bytes after the
// encoder has closed the stream.
int sinkClose(SDL_RWops* rw)
{
    SDL_FreeRW(rw);
    return 0;
}

SDL_RWops* openSink(ByteSink& sink)
{
    SDL_RWops* rw = SDL_AllocRW();
    if (!rw) return nullptr;
    rw->size = sinkSize;
    rw->seek = sinkSeek;
    rw->read = sinkRead;
    rw->write = sinkWrite;
    rw->close = sinkClose;
    rw->type = SDL_RWOPS_UNKNOWN;
    // Only a pointer is kept, so the sink must outlive the stream.
    rw->hidden.unknown.data1 = &sink;
    return rw;
}

} // namespace

Image::Image(int width, int height, std::vector<std::uint8_t> rgba, bool premultiplied)
    : _width(width), _height(height), _rgba(std::move(rgba)), _premultiplied(premultiplied)
{
    // A 2 x 3 picture needs exactly 24 bytes; any other count gives an empty picture, so that the
    // size never promises pixels the vector lacks.
    if (_rgba.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4) {
        _width = _height = 0;
        _rgba.clear();
    }
}

bool Image::initWithImageFile(const std::string& file)
{
    std::vector<unsigned char> bytes = FileUtils::getInstance().getDataFromFile(file, readLimit::kPicture);
    // Leaving here keeps the pixels held before; they are cleared only once there are bytes to
    // decode.
    if (bytes.empty()) return false;
    return initWithImageData(bytes.data(), bytes.size(), file);
}

bool Image::initWithImageData(const std::uint8_t* data, std::size_t size, const std::string& sourceName)
{
    // Cleared first, so every failure below leaves an empty picture instead of the old one.
    _width = _height = 0;
    _rgba.clear();
    // SDL takes the size as an int, hence the upper bound.
    if (!data || size == 0 || size > static_cast<std::size_t>(INT32_MAX)) {
        logWarning("not a picture: " + sourceName);
        return false;
    }
    // The size is known from the header before the decoder allocates for it.
    ImageInfo info;
    if (!readImageInfo(data, size, info)) {
        logWarning("not a PNG or JPEG picture: " + sourceName);
        return false;
    }
    const std::string excess = describePictureSizeExcess(info.width, info.height);
    if (!excess.empty()) {
        logWarning("picture " + sourceName + " refused: " + excess);
        return false;
    }
    SDL_RWops* rw = SDL_RWFromConstMem(data, static_cast<int>(size));
    // The 1 hands the stream over: SDL_image closes it whether or not decoding succeeds.
    SDL_Surface* loaded = rw ? IMG_Load_RW(rw, 1) : nullptr;
    if (!loaded) {
        logWarning("cannot decode picture " + sourceName + ": " + IMG_GetError());
        return false;
    }
    // ABGR8888 is R, G, B, A in memory on little-endian machines; RGBA32 names that everywhere.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) {
        logWarning("cannot convert picture " + sourceName + ": " + SDL_GetError());
        return false;
    }
    _width = rgba->w;
    _height = rgba->h;
    _rgba.resize(static_cast<std::size_t>(_width) * static_cast<std::size_t>(_height) * 4);
    SDL_LockSurface(rgba);
    // SDL may pad its rows to a pitch wider than the pixels, so the rows are copied one at a time
    // to lie without gaps.
    for (int row = 0; row < _height; ++row) {
        std::memcpy(_rgba.data() + static_cast<std::size_t>(row) * static_cast<std::size_t>(_width) * 4,
                    static_cast<const std::uint8_t*>(rgba->pixels) + static_cast<std::size_t>(row) * static_cast<std::size_t>(rgba->pitch),
                    static_cast<std::size_t>(_width) * 4);
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    _premultiplied = false;
    return true;
}

Color4B Image::getPixel(int x, int y) const
{
    if (x < 0 || y < 0 || x >= _width || y >= _height) return Color4B::TRANSPARENT_BLACK;
    const std::uint8_t* p = _rgba.data() + (static_cast<std::size_t>(y) * static_cast<std::size_t>(_width) + static_cast<std::size_t>(x)) * 4;
    return {p[0], p[1], p[2], p[3]};
}

void Image::premultiplyAlpha()
{
    // Multiplying twice would darken the picture: 200 at alpha 128 becomes 100, and a second pass
    // would make it 50.
    if (_premultiplied) return;
    for (std::size_t i = 0; i + 3 < _rgba.size(); i += 4) {
        unsigned a = _rgba[i + 3];
        _rgba[i] = static_cast<std::uint8_t>(_rgba[i] * a / 255);
        _rgba[i + 1] = static_cast<std::uint8_t>(_rgba[i + 1] * a / 255);
        _rgba[i + 2] = static_cast<std::uint8_t>(_rgba[i + 2] * a / 255);
    }
    _premultiplied = true;
}

void Image::flipVertically()
{
    std::size_t stride = static_cast<std::size_t>(_width) * 4;
    std::vector<std::uint8_t> row(stride);
    // Swaps rows from the outside in through one spare row. The middle row of an odd height stays
    // put, and an empty or one-row picture is left as it is.
    for (int top = 0, bottom = _height - 1; top < bottom; ++top, --bottom) {
        std::uint8_t* a = _rgba.data() + static_cast<std::size_t>(top) * stride;
        std::uint8_t* b = _rgba.data() + static_cast<std::size_t>(bottom) * stride;
        std::memcpy(row.data(), a, stride);
        std::memcpy(a, b, stride);
        std::memcpy(b, row.data(), stride);
    }
}

// Undoes premultiplyAlpha on a copy, up to rounding: 200 at alpha 128 was stored as 100 and comes
// back as 199.
std::vector<std::uint8_t> Image::straightPixels() const
{
    if (!_premultiplied) return _rgba;
    std::vector<std::uint8_t> out = _rgba;
    for (std::size_t i = 0; i + 3 < out.size(); i += 4) {
        unsigned a = out[i + 3];
        // Nothing can be divided by a zero alpha; such a pixel keeps its stored values.
        if (a == 0) continue;
        for (int c = 0; c < 3; ++c) {
            unsigned v = out[i + static_cast<std::size_t>(c)] * 255u / a;
            // A colour above its alpha would overflow the byte: 200 at alpha 100 gives 510, which
            // is held at 255.
            out[i + static_cast<std::size_t>(c)] = static_cast<std::uint8_t>(v > 255 ? 255 : v);
        }
    }
    return out;
}

bool Image::saveToPNG(const std::string& fullPath) const
{
    if (isEmpty()) {
        logWarning("no picture to save as " + fullPath);
        return false;
    }
    std::vector<std::uint8_t> pixels = straightPixels();
    // The surface borrows these pixels without copying, so the vector has to live until the
    // surface is freed.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), _width, _height, 32, _width * 4,
                                                              SDL_PIXELFORMAT_RGBA32);
    ByteSink sink;
    SDL_RWops* rw = surface ? openSink(sink) : nullptr;
    bool encoded = rw && IMG_SavePNG_RW(surface, rw, 1) == 0;
    if (surface) SDL_FreeSurface(surface);
    if (!encoded) {
        logError("cannot encode " + fullPath + " as PNG: " + IMG_GetError());
        return false;
    }
    // Reached only after a complete encode, so a failed one never touches the file.
    return writeFileAtomically(fullPath, sink.bytes.data(), sink.bytes.size());
}

bool Image::saveToJPEG(const std::string& fullPath, int quality) const
{
    if (isEmpty()) {
        logWarning("no picture to save as " + fullPath);
        return false;
    }
    // Composite over black: premultiplied colour is exactly that.
    std::vector<std::uint8_t> rgb(static_cast<std::size_t>(_width) * static_cast<std::size_t>(_height) * 3);
    for (std::size_t i = 0, j = 0; i + 3 < _rgba.size(); i += 4, j += 3) {
        // Premultiplied colours already carry their alpha, and 255 passes them through unchanged.
        // A straight 200 at alpha 128 becomes 100.
        unsigned a = _premultiplied ? 255u : _rgba[i + 3];
        rgb[j] = static_cast<std::uint8_t>(_rgba[i] * a / 255);
        rgb[j + 1] = static_cast<std::uint8_t>(_rgba[i + 1] * a / 255);
        rgb[j + 2] = static_cast<std::uint8_t>(_rgba[i + 2] * a / 255);
    }
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(rgb.data(), _width, _height, 24, _width * 3,
                                                              SDL_PIXELFORMAT_RGB24);
    ByteSink sink;
    SDL_RWops* rw = surface ? openSink(sink) : nullptr;
    // Out-of-range values are pulled to the nearest end: 0 becomes 1 and 150 becomes 100.
    int q = quality < 1 ? 1 : quality > 100 ? 100 : quality;
    bool encoded = rw && IMG_SaveJPG_RW(surface, rw, 1, q) == 0;
    if (surface) SDL_FreeSurface(surface);
    if (!encoded) {
        logError("cannot encode " + fullPath + " as JPEG: " + IMG_GetError());
        return false;
    }
    return writeFileAtomically(fullPath, sink.bytes.data(), sink.bytes.size());
}

} // namespace pw
