// A node that shows a UTF-8 string in a TrueType font: wrapped at word
// boundaries to a maximum line width, aligned left, centre or right, tinted by
// its text colour and the node colour. It measures itself on the CPU (headless
// too) and draws the text as one quad of a texture made from the glyph pixels.
#pragma once

#include <cstdint>
#include <string>

#include "engine/assets/Texture2D.h"
#include "engine/base/Color.h"
#include "engine/base/RefPtr.h"
#include "engine/core/Node.h"
#include "engine/core/RenderQueue.h"
#include "engine/ui/FontCache.h"

namespace pw {

struct TTFConfig {
    std::string fontFilePath;
    float fontSize = 12.0f;
};

class Label : public Node {
public:
    // Bigger sizes are clamped: a glyph surface past this gets very large.
    static constexpr float kMaxFontSize = 512.0f;

    static Label* create();
    // A missing or broken font logs one line and gives a label that shows nothing
    // (content size 0), never null.
    static Label* createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                                float maxLineWidth = 0.0f, TextHAlignment hAlignment = TextHAlignment::LEFT);
    static Label* createWithTTF(const TTFConfig& config, const std::string& text,
                                TextHAlignment hAlignment = TextHAlignment::LEFT, float maxLineWidth = 0.0f);
    // A font name that is a readable file is used as one; any other name stands
    // for the default font, as there are no system fonts to ask for.
    static Label* createWithSystemFont(const std::string& text, const std::string& fontName, float fontSize);

    // The font used for names that are not files ("fonts/DejaVuSans.ttf" at start).
    static void setDefaultFontFile(const std::string& file);
    static const std::string& getDefaultFontFile();
    static std::string fontFileForName(const std::string& fontName);

    // Each setter re-renders only when the value changes; the content size is the
    // text's size in points right after the call.
    void setString(const std::string& text);
    const std::string& getString() const { return _text; }
    void setTTFConfig(const TTFConfig& config);
    const TTFConfig& getTTFConfig() const { return _config; }
    // Switches to the font the name stands for (see createWithSystemFont).
    void setSystemFontName(const std::string& fontName);
    const std::string& getSystemFontName() const { return _systemFontName; }
    void setFontSize(float size);
    float getFontSize() const { return _config.fontSize; }
    // 0: lines break only at '\n'. A wrapped text is as wide as this width.
    void setMaxLineWidth(float width);
    float getMaxLineWidth() const { return _maxLineWidth; }
    void setAlignment(TextHAlignment alignment);
    TextHAlignment getAlignment() const { return _alignment; }
    // Multiplied with the node colour and opacity when drawn; re-rendering is not needed.
    void setTextColor(const Color4B& color) { _textColor = color; }
    const Color4B& getTextColor() const { return _textColor; }

    // False when the font could not be opened.
    bool hasFont() const { return _fontLoaded; }
    // The glyph pixels; null while the label shows nothing. A new texture is made
    // on each re-render, so a drawn one is never changed under the renderer.
    Texture2D* getTexture() const { return _texture.get(); }

    void draw(RenderQueue& queue, const AffineTransform& nodeToWorld) override;
    // The text quad over (0, 0)-(content size) placed by `nodeToWorld`, tinted by
    // `tint` and `opacity` on top of the text colour. Widgets that show a label
    // without making it a child draw it with these.
    Quad buildQuad(const AffineTransform& nodeToWorld, const Color3B& tint, std::uint8_t opacity) const;
    void drawText(RenderQueue& queue, const AffineTransform& nodeToWorld, const Color3B& tint,
                  std::uint8_t opacity) const;

protected:
    Label();
    ~Label() override;
    bool init() override;

private:
    void render();

    std::string _text;
    TTFConfig _config;
    std::string _systemFontName;
    float _maxLineWidth = 0.0f;
    TextHAlignment _alignment = TextHAlignment::LEFT;
    Color4B _textColor = Color4B::WHITE;
    RefPtr<Texture2D> _texture;
    bool _fontLoaded = false;
};

} // namespace pw
