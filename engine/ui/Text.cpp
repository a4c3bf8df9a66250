/*
 * Wraps a label in a widget and keeps the widget's content size equal to the label's. Setters that
 * can alter the rendered extent forward to the label and then refit, so hit tests cover the text
 * as it currently stands. The label is drawn directly by draw, with the widget's displayed colour
 * and opacity, and the setters use it unchecked, so init must have succeeded first.
 */
#include "engine/ui/Text.h"

namespace pw {

Text* Text::create()
{
    auto* text = new Text();
    if (!text->init()) {
        delete text;
        return nullptr;
    }
    text->autorelease();
    return text;
}

Text* Text::create(const std::string& string, const std::string& fontName, float fontSize)
{
    Text* text = create();
    if (!text) return nullptr;
    text->setFontName(fontName);
    text->setFontSize(fontSize);
    text->setString(string);
    return text;
}

bool Text::init()
{
    if (!Widget::init()) return false;
    _label = Label::create();
    if (!_label) return false;
    _label->setFontSize(20.0f);
    return true;
}

void Text::fitToText()
{
    // The qualified call goes straight to Node, past any override of setContentSize in a subclass.
    Node::setContentSize(_label->getContentSize());
}

void Text::setString(const std::string& text)
{
    _label->setString(text);
    fitToText();
}

const std::string& Text::getString() const
{
    return _label->getString();
}

void Text::setFontName(const std::string& fontName)
{
    // Kept here as well as passed on, because getFontName and copyOwnProperties read the name from
    // the widget.
    _fontName = fontName;
    _label->setSystemFontName(fontName);
    fitToText();
}

void Text::setFontSize(float size)
{
    _label->setFontSize(size);
    fitToText();
}

float Text::getFontSize() const
{
    return _label->getFontSize();
}

void Text::setTextColor(const Color4B& color)
{
    // Colour does not change the extent of the text, so no refit follows.
    _label->setTextColor(color);
}

const Color4B& Text::getTextColor() const
{
    return _label->getTextColor();
}

void Text::setTextHorizontalAlignment(TextHAlignment alignment)
{
    _label->setAlignment(alignment);
    fitToText();
}

TextHAlignment Text::getTextHorizontalAlignment() const
{
    return _label->getAlignment();
}

void Text::setMaxLineWidth(float width)
{
    _label->setMaxLineWidth(width);
    fitToText();
}

float Text::getMaxLineWidth() const
{
    return _label->getMaxLineWidth();
}

void Text::draw(RenderQueue& queue, const AffineTransform& nodeToWorld)
{
    _label->drawText(queue, nodeToWorld, getDisplayedColor(), getDisplayedOpacity());
}

Widget* Text::createCloneInstance() const
{
    return Text::create();
}

void Text::copyOwnProperties(const Widget& model)
{
    // The cast is unchecked: clone passes the widget whose createCloneInstance made this copy, so
    // the model is a Text.
    const auto& text = static_cast<const Text&>(model);
    // The string last, so that the copy renders its text once.
    setFontName(text._fontName);
    setFontSize(text.getFontSize());
    setTextHorizontalAlignment(text.getTextHorizontalAlignment());
    setMaxLineWidth(text.getMaxLineWidth());
    setTextColor(text.getTextColor());
    setString(text.getString());
}

} // namespace pw
