// The text widget of layouts: a string in a named font at a size, sized to the
// rendered text. The font name is a font file, or any other name, which stands
// for the default font (see Label::createWithSystemFont).
#pragma once

#include <string>

#include "engine/base/RefPtr.h"
#include "engine/ui/Label.h"
#include "engine/ui/Widget.h"

namespace pw {

class Text : public Widget {
public:
    static Text* create();
    static Text* create(const std::string& text, const std::string& fontName, float fontSize);

    void setString(const std::string& text);
    const std::string& getString() const;
    void setFontName(const std::string& fontName);
    const std::string& getFontName() const { return _fontName; }
    void setFontSize(float size);
    float getFontSize() const;
    void setTextColor(const Color4B& color);
    const Color4B& getTextColor() const;
    void setTextHorizontalAlignment(TextHAlignment alignment);
    TextHAlignment getTextHorizontalAlignment() const;
    // 0: one line per '\n'; otherwise lines wrap at word boundaries within it.
    void setMaxLineWidth(float width);
    float getMaxLineWidth() const;

    // The label that renders the text (not a child of the widget).
    Label* getRenderer() const { return _label.get(); }

    void draw(RenderQueue& queue, const AffineTransform& nodeToWorld) override;

protected:
    Text() = default;
    bool init() override;
    Widget* createCloneInstance() const override;
    void copyOwnProperties(const Widget& model) override;

private:
    void fitToText();

    RefPtr<Label> _label;
    std::string _fontName;
};

} // namespace pw
