/*
 * Shrinks pictures by averaging blocks of pixels and lays the results out, each with a text label,
 * on one opaque sheet. Thumbnails arrive already shrunk; the sheet builder works out the grid from
 * their number, fills the background, then draws thumbnail and label cell by cell. Both drawing
 * helpers write through one clipped, blending pixel function on a shared canvas, whose buffer is
 * then moved into the returned image. Input that cannot be laid out gives an empty image, which
 * the caller has to test for.
 */
#include "ContactSheet.h"

#include <algorithm>
#include <cstdint>

#include "engine/ui/FontCache.h"

namespace pw::shots {

namespace {

constexpr std::uint8_t kBackground[] = {32, 32, 36};
constexpr int kLabelFontSize = 14;

struct Canvas {
    int width;
    int height;
    std::vector<std::uint8_t> rgba;

    // Blends three colour bytes over what is there, with alpha from 0 to 255; pixels outside the
    // canvas are dropped, so callers need no bounds of their own. Ink 230 at alpha 128 over
    // background 32 gives (230 * 128 + 32 * 127) / 255 = 131.
    void put(int x, int y, const std::uint8_t* c, int alpha)
    {
        if (x < 0 || y < 0 || x >= width || y >= height) return;
        std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * width + x) * 4];
        for (int i = 0; i < 3; ++i) p[i] = static_cast<std::uint8_t>((c[i] * alpha + p[i] * (255 - alpha)) / 255);
        p[3] = 255;
    }
};

void drawThumb(Canvas& canvas, const Image& thumb, int left, int top, int width, int height)
{
    // A thumbnail larger than its cell is cut at the right and bottom; a smaller one leaves
    // background showing.
    for (int y = 0; y < std::min(height, thumb.getHeight()); ++y) {
        for (int x = 0; x < std::min(width, thumb.getWidth()); ++x) {
            const Color4B c = thumb.getPixel(x, y);
            const std::uint8_t rgb[] = {c.r, c.g, c.b};
            canvas.put(left + x, top + y, rgb, 255);
        }
    }
}

void drawLabel(Canvas& canvas, TTF_Font* font, const std::string& text, int left, int top, int width)
{
    TextBitmap bitmap;
    if (!font || !FontCache::getInstance().renderText(font, text, width, TextHAlignment::LEFT, bitmap)) return;
    // White on transparent, premultiplied: the alpha is the ink.
    const std::uint8_t ink[] = {230, 230, 234};
    // Only the width is cut here, so the layout's labelHeight has to leave room for the text's
    // rows.
    for (int y = 0; y < bitmap.height; ++y) {
        for (int x = 0; x < std::min(bitmap.width, width); ++x) {
            const int alpha = bitmap.rgba[(static_cast<std::size_t>(y) * bitmap.width + x) * 4 + 3];
            if (alpha > 0) canvas.put(left + x, top + y, ink, alpha);
        }
    }
}

} // namespace

Image shrinkPicture(const Image& picture, int width)
{
    if (picture.isEmpty() || width <= 0) return {};
    // 1280 x 720 at width 320 gives 720 * 320 / 1280 = 180 rows; a very wide, flat picture still
    // gets one.
    const int height = std::max(1, picture.getHeight() * width / picture.getWidth());
    std::vector<std::uint8_t> out(static_cast<std::size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y) {
        const int y0 = y * picture.getHeight() / height;
        // At least one source row, and below one column, even when the result is larger than the
        // source: 2 rows stretched to 4 give row 1 the range 0 to 1. This also keeps the divisor n
        // above zero.
        const int y1 = std::max(y0 + 1, (y + 1) * picture.getHeight() / height);
        for (int x = 0; x < width; ++x) {
            const int x0 = x * picture.getWidth() / width;
            const int x1 = std::max(x0 + 1, (x + 1) * picture.getWidth() / width);
            unsigned sum[4] = {0, 0, 0, 0};
            for (int sy = y0; sy < y1; ++sy) {
                for (int sx = x0; sx < x1; ++sx) {
                    const Color4B c = picture.getPixel(sx, sy);
                    sum[0] += c.r, sum[1] += c.g, sum[2] += c.b, sum[3] += c.a;
                }
            }
            const unsigned n = static_cast<unsigned>((y1 - y0) * (x1 - x0));
            std::uint8_t* p = &out[(static_cast<std::size_t>(y) * width + x) * 4];
            for (int i = 0; i < 4; ++i) p[i] = static_cast<std::uint8_t>(sum[i] / n);
        }
    }
    return Image(width, height, std::move(out), false);
}

Image buildContactSheet(const std::vector<SheetEntry>& entries, const SheetLayout& layout, const std::string& fontFile)
{
    if (entries.empty() || layout.columns <= 0 || layout.thumbWidth <= 0) return {};
    const Image& first = entries.front().thumb;
    // The first entry sets the height of every cell; if its thumbnail is empty, 16:9 is assumed,
    // so 320 wide gives 180.
    const int thumbHeight = first.isEmpty() ? layout.thumbWidth * 9 / 16 : first.getHeight();
    const int count = static_cast<int>(entries.size());
    const int columns = std::min(layout.columns, count);
    // Rounded up so that a part-filled last row counts: 14 pictures in 6 columns give 19 / 6 = 3
    // rows.
    const int rows = (count + columns - 1) / columns;
    const int cellWidth = layout.thumbWidth + layout.gap;
    const int cellHeight = thumbHeight + layout.labelHeight + layout.gap;
    // Each cell carries one gap, and one more closes the far edge: 6 columns of 320 with gap 8 are
    // 6 * 328 + 8 = 1976 wide.
    Canvas canvas{columns * cellWidth + layout.gap, rows * cellHeight + layout.gap, {}};
    canvas.rgba.resize(static_cast<std::size_t>(canvas.width) * canvas.height * 4);
    for (std::size_t i = 0; i < canvas.rgba.size(); i += 4) {
        std::copy(std::begin(kBackground), std::end(kBackground), canvas.rgba.begin() + static_cast<long>(i));
        canvas.rgba[i + 3] = 255;
    }
    TTF_Font* font = FontCache::getInstance().getFont(fontFile, kLabelFontSize);
    for (int i = 0; i < count; ++i) {
        const int left = layout.gap + (i % columns) * cellWidth;
        const int top = layout.gap + (i / columns) * cellHeight;
        drawThumb(canvas, entries[static_cast<std::size_t>(i)].thumb, left, top, layout.thumbWidth, thumbHeight);
        drawLabel(canvas, font, entries[static_cast<std::size_t>(i)].label, left, top + thumbHeight + 3,
                  layout.thumbWidth);
    }
    return Image(canvas.width, canvas.height, std::move(canvas.rgba), false);
}

} // namespace pw::shots
