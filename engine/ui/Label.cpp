/*
 * Turns a string and its font settings into a texture and draws it as a single tinted quad.
 * Setters that affect the glyphs store the new value and call render(), which rebuilds texture and
 * content size together; colours enter only in buildQuad(). Each render asks FontCache for the
 * font again, so no font pointer is held between calls.
 */
#include "engine/ui/Label.h"

#include "engine/core/QuadCorners.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/Texture2D.h"
#include "engine/platform/FileUtils.h"

namespace pw {

namespace {
// A local static is built on first use, so even a label created during static initialisation finds
// it ready. Labels copy the path, so a later change of default does not reach existing ones.
std::string& defaultFontFile()
{
    static std::string file = "fonts/DejaVuSans.ttf";
    return file;
}
} // namespace

Label::Label()
{
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    _config.fontFilePath = defaultFontFile();
}

Label::~Label() = default;

bool Label::init()
{
    return Node::init();
}

Label* Label::create()
{
    auto* label = new Label();
    if (!label->init()) {
        delete label;
        return nullptr;
    }
    label->autorelease();
    return label;
}

Label* Label::createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                            float maxLineWidth, TextHAlignment hAlignment)
{
    return createWithTTF(TTFConfig{fontFile, fontSize}, text, hAlignment, maxLineWidth);
}

Label* Label::createWithTTF(const TTFConfig& config, const std::string& text, TextHAlignment hAlignment,
                            float maxLineWidth)
{
    Label* label = create();
    if (!label) return nullptr;
    // Everything but the text first: nothing renders until there is a string.
    label->setTTFConfig(config);
    label->setAlignment(hAlignment);
    label->setMaxLineWidth(maxLineWidth);
    label->setString(text);
    return label;
}

Label* Label::createWithSystemFont(const std::string& text, const std::string& fontName, float fontSize)
{
    Label* label = create();
    if (!label) return nullptr;
    // Font and size come before the text, so the glyphs are rendered only once.
    label->setSystemFontName(fontName);
    label->setFontSize(fontSize);
    label->setString(text);
    return label;
}

void Label::setDefaultFontFile(const std::string& file)
{
    defaultFontFile() = file;
}

const std::string& Label::getDefaultFontFile()
{
    return defaultFontFile();
}

std::string Label::fontFileForName(const std::string& fontName)
{
    if (!fontName.empty() && FileUtils::getInstance().isFileExist(fontName)) return fontName;
    return defaultFontFile();
}

void Label::setString(const std::string& text)
{
    if (text == _text) return;
    _text = text;
    render();
}

void Label::setTTFConfig(const TTFConfig& config)
{
    if (config.fontFilePath == _config.fontFilePath && config.fontSize == _config.fontSize) return;
    _config = config;
    // The font is now given by file, so the old name no longer applies. An unchanged config
    // returns above and keeps the name.
    _systemFontName.clear();
    render();
}

void Label::setSystemFontName(const std::string& fontName)
{
    std::string file = fontFileForName(fontName);
    // Stored before the early return, because two different unknown names both resolve to the
    // default file: the name changes while the pixels stay.
    _systemFontName = fontName;
    if (file == _config.fontFilePath) return;
    _config.fontFilePath = file;
    render();
}

void Label::setFontSize(float size)
{
    if (size == _config.fontSize) return;
    _config.fontSize = size;
    render();
}

void Label::setMaxLineWidth(float width)
{
    if (!(width > 0.0f)) width = 0.0f; // negative and NaN: no wrapping
    if (width == _maxLineWidth) return;
    _maxLineWidth = width;
    render();
}

void Label::setAlignment(TextHAlignment alignment)
{
    if (alignment == _alignment) return;
    _alignment = alignment;
    render();
}

void Label::render()
{
    // Dropped first, so a render that fails shows nothing rather than the old text.
    _texture.reset();
    _fontLoaded = false;
    float size = std::min(_config.fontSize, kMaxFontSize);
    // Rounds to whole points, halves upward: 12.5 becomes 13. Sizes below 1 and NaN give 0 and
    // therefore no font. The clamp is local, so a size of 600 renders at 512 while getFontSize()
    // still returns 600.
    int points = size >= 1.0f ? static_cast<int>(std::lround(size)) : 0;
    TTF_Font* font = points > 0 ? FontCache::getInstance().getFont(_config.fontFilePath, points) : nullptr;
    // Set before the text is looked at, so hasFont() is true for an empty label with a good font.
    _fontLoaded = font != nullptr;

    TextBitmap bitmap;
    if (font && !_text.empty()) {
        // Rounded up so that the wrap width is never narrower than asked: 100.2 gives 101. The cap
        // keeps huge or infinite widths within the range of int.
        int wrap = _maxLineWidth > 0.0f ? static_cast<int>(std::ceil(std::min(_maxLineWidth, 65536.0f))) : 0;
        FontCache::getInstance().renderText(font, _text, wrap, _alignment, bitmap);
    }
    // Reached with no font, with empty text and after a failed render alike; the size must go to
    // zero along with the texture.
    if (bitmap.width <= 0 || bitmap.height <= 0) {
        setContentSize(Size::ZERO);
        return;
    }
    int w = bitmap.width;
    int h = bitmap.height;
    Texture2D* texture = Texture2D::createWithSize("<label>", w, h);
    texture->setPixels(std::move(bitmap.rgba), w, h);
    _texture = texture;
    setContentSize(Size{static_cast<float>(w), static_cast<float>(h)});
}

Quad Label::buildQuad(const AffineTransform& nodeToWorld, const Color3B& tint, std::uint8_t opacity) const
{
    const Size& size = getContentSize();
    // Each channel is scaled with 255 as the neutral value: 200 tinted by 128 gives 25600 / 255 =
    // 100, rounded down.
    Color4B color{static_cast<std::uint8_t>(_textColor.r * tint.r / 255),
                  static_cast<std::uint8_t>(_textColor.g * tint.g / 255),
                  static_cast<std::uint8_t>(_textColor.b * tint.b / 255),
                  static_cast<std::uint8_t>(_textColor.a * opacity / 255)};
    // The glyph pixels are premultiplied and drawText() blends them that way, so the vertex colour
    // must be premultiplied too, or faded text would come out too bright.
    return makeQuad(Rect{Vec2::ZERO, size}, nodeToWorld, premultiplied(color));
}

void Label::drawText(RenderQueue& queue, const AffineTransform& nodeToWorld, const Color3B& tint,
                     std::uint8_t opacity) const
{
    if (!_texture || !queue.isDrawing()) return;
    Quad quad = buildQuad(nodeToWorld, tint, opacity);
    queue.addQuads(_texture.get(), nullptr, BlendFunc::ALPHA_PREMULTIPLIED, &quad, 1);
}

void Label::draw(RenderQueue& queue, const AffineTransform& nodeToWorld)
{
    drawText(queue, nodeToWorld, getDisplayedColor(), getDisplayedOpacity());
}

} // namespace pw
