/*
 * Keeps SDL_ttf fonts open for reuse and turns strings into pixel buffers. A caller gets a font
 * from getFont(), which starts the library if needed, and passes it to renderText() to fill a
 * bitmap. The cache owns the fonts, so a pointer from getFont() is valid only until clear() and
 * should be fetched anew for each render, as Label does.
 */
#include "engine/ui/FontCache.h"

#include <cstring>
#include <string>

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

namespace pw {

FontCache& FontCache::getInstance()
{
    static FontCache instance;
    return instance;
}

FontCache::~FontCache()
{
    clear();
}

// Both outcomes are remembered: after a failed start there is no second try and no second log
// line.
bool FontCache::ensureStarted()
{
    if (_started) return true;
    if (_startFailed) return false;
    if (TTF_Init() != 0) {
        _startFailed = true;
        logError(std::string("font library did not start: ") + TTF_GetError());
        return false;
    }
    _started = true;
    return true;
}

TTF_Font* FontCache::getFont(const std::string& file, int size)
{
    if (size <= 0 || !ensureStarted()) return nullptr;
    std::string fullPath = FileUtils::getInstance().fullPathForFilename(file);
    if (fullPath.empty()) {
        // insert() reports true only for a new entry, which limits the warning to one per name.
        // The path is still looked up on every call.
        if (_failedFiles.insert(file).second) logWarning("font file not found: " + file);
        return nullptr;
    }
    auto key = std::make_pair(fullPath, size);
    auto it = _fonts.find(key);
    if (it != _fonts.end()) return it->second;
    // Failures are kept by path without the size: if a file fails at size 12, size 14 is not tried
    // either. Sizes already open are found above and stay usable.
    if (_failedFiles.count(fullPath)) return nullptr;

    TTF_Font* font = TTF_OpenFont(fullPath.c_str(), size);
    if (!font) {
        _failedFiles.insert(fullPath);
        logWarning("font file " + file + " cannot be read: " + TTF_GetError());
        return nullptr;
    }
    _fonts.emplace(key, font);
    return font;
}

bool FontCache::renderText(TTF_Font* font, const std::string& text, int maxLineWidth, TextHAlignment alignment,
                           TextBitmap& out)
{
    // Reset first, so that every early return below leaves an empty bitmap instead of the previous
    // text.
    out.rgba.clear();
    out.width = 0;
    out.height = 0;
    if (!font || text.empty()) return false;

    // The alignment belongs to the shared font object, so it is set before every render.
    int align = TTF_WRAPPED_ALIGN_LEFT;
    if (alignment == TextHAlignment::CENTER) align = TTF_WRAPPED_ALIGN_CENTER;
    if (alignment == TextHAlignment::RIGHT) align = TTF_WRAPPED_ALIGN_RIGHT;
    TTF_SetFontWrappedAlign(font, align);

    // A text whose glyphs would cover more than this is refused before any
    // pixels are made: wrapping keeps the area about the same as one long line.
    constexpr long long kMaxTextArea = 16LL * 1024 * 1024;
    int lineWidth = 0;
    int lineHeight = 0;
    // The text is measured as one line. At a line skip of 20, for example, widths above 838860
    // pixels are refused. The product is taken in 64 bits so that it cannot overflow, and a text
    // that cannot be measured goes on to rendering.
    if (TTF_SizeUTF8(font, text.c_str(), &lineWidth, &lineHeight) == 0 &&
        static_cast<long long>(lineWidth) * TTF_FontLineSkip(font) > kMaxTextArea) {
        logWarning("text of " + std::to_string(text.size()) + " bytes is too large to draw");
        return false;
    }

    // Invalid UTF-8 comes out as replacement glyphs; text only made of
    // zero-width characters gives no surface at all.
    const SDL_Color white{255, 255, 255, 255};
    SDL_Surface* surface = TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), white,
                                                          static_cast<Uint32>(maxLineWidth > 0 ? maxLineWidth : 0));
    if (!surface) return false;

    const int w = surface->w;
    const int h = surface->h;
    // The loop below reads four bytes per pixel, so other depths must be turned away here.
    if (w <= 0 || h <= 0 || surface->format->BytesPerPixel != 4) {
        SDL_FreeSurface(surface);
        return false;
    }
    out.rgba.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    SDL_LockSurface(surface);
    const bool argb = surface->format->format == SDL_PIXELFORMAT_ARGB8888;
    for (int y = 0; y < h; ++y) {
        // Source rows are pitch bytes apart and may end in padding, while output rows are packed:
        // at width 5 each takes exactly 20 bytes.
        const auto* row = static_cast<const unsigned char*>(surface->pixels) + static_cast<std::ptrdiff_t>(y) * surface->pitch;
        unsigned char* dst = out.rgba.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(w) * 4;
        for (int x = 0; x < w; ++x) {
            Uint32 pixel;
            // Copied rather than read through a cast pointer, which keeps clear of alignment and
            // aliasing rules.
            std::memcpy(&pixel, row + static_cast<std::ptrdiff_t>(x) * 4, sizeof pixel);
            Uint8 a;
            if (argb) {
                a = static_cast<Uint8>(pixel >> 24);
            } else {
                Uint8 r, g, b;
                SDL_GetRGBA(pixel, surface->format, &r, &g, &b, &a);
            }
            // White premultiplied by its coverage: the vertex colour tints it.
            dst[x * 4 + 0] = a;
            dst[x * 4 + 1] = a;
            dst[x * 4 + 2] = a;
            dst[x * 4 + 3] = a;
        }
    }
    SDL_UnlockSurface(surface);
    SDL_FreeSurface(surface);
    out.width = w;
    out.height = h;
    return true;
}

void FontCache::clear()
{
    // Every font pointer handed out earlier dangles after this. The library itself stays started,
    // so getFont() can open files again at once.
    for (auto& entry : _fonts) TTF_CloseFont(entry.second);
    _fonts.clear();
    _failedFiles.clear();
}

} // namespace pw
