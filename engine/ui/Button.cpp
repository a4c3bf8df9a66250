/*
 * Joins three pictures and a title label made on first need into one touchable widget. The load
 * methods fill the pictures, and the normal one also sets the content size until a size is given
 * from outside. For each draw, getLook() turns the widget's state into a look, from which draw()
 * picks the picture and, if needed, a growth factor. The title is never added as a child, so
 * draw() must place and tint it itself.
 */
#include "engine/ui/Button.h"

namespace pw {

Button* Button::create()
{
    auto* button = new Button();
    if (!button->init()) {
        delete button;
        return nullptr;
    }
    button->autorelease();
    return button;
}

Button* Button::create(const std::string& normal, const std::string& pressed, const std::string& disabled)
{
    Button* button = create();
    if (button) button->loadTextures(normal, pressed, disabled);
    return button;
}

bool Button::init()
{
    if (!Widget::init()) return false;
    setTouchEnabled(true);
    return true;
}

void Button::loadTextures(const std::string& normal, const std::string& pressed, const std::string& disabled)
{
    loadTextureNormal(normal);
    loadTexturePressed(pressed);
    loadTextureDisabled(disabled);
}

bool Button::loadTextureNormal(const std::string& name)
{
    bool loaded = _normal.load(name);
    // Goes to Node directly, since the override in this class would mark the size as custom and
    // later pictures could no longer change it.
    if (!_customSize) Node::setContentSize(_normal.getSize());
    return loaded;
}

bool Button::loadTexturePressed(const std::string& name)
{
    return _pressed.load(name);
}

bool Button::loadTextureDisabled(const std::string& name)
{
    return _disabled.load(name);
}

Button::Look Button::getLook() const
{
    // Tested before the highlight, so a button disabled while it is held down shows DISABLED, not
    // PRESSED.
    if (!isEnabled() || !isBright()) return Look::DISABLED;
    if (isHighlighted()) return Look::PRESSED;
    return Look::NORMAL;
}

Label* Button::ensureTitle()
{
    if (!_title) {
        _title = Label::create();
        // The same 20 that getTitleFontSize() reports while there is no title; the two must stay
        // equal.
        _title->setFontSize(20.0f);
    }
    return _title.get();
}

void Button::setTitleText(const std::string& text)
{
    // Empty text does not bring a title into being, but it does clear one that exists.
    if (!_title && text.empty()) return;
    ensureTitle()->setString(text);
}

std::string Button::getTitleText() const
{
    return _title ? _title->getString() : std::string();
}

void Button::setTitleFontName(const std::string& fontName)
{
    _titleFontName = fontName;
    ensureTitle()->setSystemFontName(fontName);
}

void Button::setTitleFontSize(float size)
{
    ensureTitle()->setFontSize(size);
}

float Button::getTitleFontSize() const
{
    return _title ? _title->getFontSize() : 20.0f;
}

void Button::setTitleColor(const Color3B& color)
{
    // Alpha is fixed at 255; a see-through title comes from the button's own opacity, applied in
    // draw().
    ensureTitle()->setTextColor(Color4B{color, 255});
}

Color3B Button::getTitleColor() const
{
    if (!_title) return Color3B::WHITE;
    const Color4B& c = _title->getTextColor();
    return Color3B{c.r, c.g, c.b};
}

void Button::setContentSize(const Size& size)
{
    _customSize = true;
    Node::setContentSize(size);
}

void Button::resetSizeToPicture()
{
    _customSize = false;
    Node::setContentSize(_normal.getSize());
}

void Button::draw(RenderQueue& queue, const AffineTransform& nodeToWorld)
{
    if (!queue.isDrawing()) return;
    const Size& size = getContentSize();
    Look look = getLook();
    const Picture* picture = &_normal;
    float zoom = 1.0f;
    if (look == Look::DISABLED && !_disabled.isEmpty()) picture = &_disabled;
    if (look == Look::PRESSED) {
        if (!_pressed.isEmpty()) {
            picture = &_pressed;
        } else if (_pressedActionEnabled) {
            zoom = 1.0f + _zoomScale;
        }
    }
    // The pressed growth is about the centre and leaves the node's own scale
    // alone, so actions that scale the button are not disturbed.
    AffineTransform toWorld = nodeToWorld;
    if (zoom != 1.0f) {
        // With size 100 x 40 and zoom 1.1, the corner (0, 0) moves to (-50, -20), scales to (-55,
        // -22) and returns to (-5, -2), so the picture gains 5 on the left and right and 2 above
        // and below.
        toWorld = AffineTransform::translation(-size.width * 0.5f, -size.height * 0.5f)
                      .then(AffineTransform::scaling(zoom, zoom))
                      .then(AffineTransform::translation(size.width * 0.5f, size.height * 0.5f))
                      .then(nodeToWorld);
    }
    Color4B color{getDisplayedColor(), getDisplayedOpacity()};
    picture->draw(queue, Rect{Vec2::ZERO, size}, toWorld, color);
    if (_title && _title->getTexture()) {
        const Size& titleSize = _title->getContentSize();
        // A title 60 wide on a button 100 wide starts at x = 20; a wider title sticks out equally
        // on both sides. Building on toWorld makes the title grow with the pressed picture.
        AffineTransform titleToWorld =
            AffineTransform::translation((size.width - titleSize.width) * 0.5f,
                                         (size.height - titleSize.height) * 0.5f)
                .then(toWorld);
        _title->drawText(queue, titleToWorld, getDisplayedColor(), getDisplayedOpacity());
    }
}

Widget* Button::createCloneInstance() const
{
    return Button::create();
}

void Button::copyOwnProperties(const Widget& model)
{
    // The cast is unchecked, so the model must be a Button.
    const auto& button = static_cast<const Button&>(model);
    _normal = button._normal;
    _pressed = button._pressed;
    _disabled = button._disabled;
    _customSize = button._customSize;
    // Must follow the copying of the normal picture and the flag, as it reads both.
    if (!_customSize) Node::setContentSize(_normal.getSize());
    _pressedActionEnabled = button._pressedActionEnabled;
    _zoomScale = button._zoomScale;
    if (button._title) {
        Label* title = ensureTitle();
        _titleFontName = button._titleFontName;
        title->setTTFConfig(button._title->getTTFConfig());
        title->setTextColor(button._title->getTextColor());
        // The text goes last: a title just made is still empty while font and colour are set, so
        // its glyphs are rendered once.
        title->setString(button._title->getString());
    }
}

} // namespace pw
