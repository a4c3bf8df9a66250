// A push button: pictures for the normal, pressed and disabled looks and an
// optional title drawn over them. Without a pressed picture the pressed look is
// the normal picture grown by the zoom scale. A button that is disabled or not
// bright shows its disabled picture (the normal one when it has none).
#pragma once

#include <string>

#include "engine/base/RefPtr.h"
#include "engine/ui/Label.h"
#include "engine/ui/Picture.h"
#include "engine/ui/Widget.h"

namespace pw {

class Button : public Widget {
public:
    static Button* create();
    // Pictures that cannot be loaded are logged and left empty.
    static Button* create(const std::string& normal, const std::string& pressed = "",
                          const std::string& disabled = "");

    void loadTextures(const std::string& normal, const std::string& pressed, const std::string& disabled);
    bool loadTextureNormal(const std::string& name);
    bool loadTexturePressed(const std::string& name);
    bool loadTextureDisabled(const std::string& name);
    const Picture& getNormalPicture() const { return _normal; }
    const Picture& getPressedPicture() const { return _pressed; }
    const Picture& getDisabledPicture() const { return _disabled; }

    enum class Look { NORMAL, PRESSED, DISABLED };
    // What the button shows now.
    Look getLook() const;

    void setTitleText(const std::string& text);
    std::string getTitleText() const;
    void setTitleFontName(const std::string& fontName);
    const std::string& getTitleFontName() const { return _titleFontName; }
    void setTitleFontSize(float size);
    float getTitleFontSize() const;
    void setTitleColor(const Color3B& color);
    Color3B getTitleColor() const;
    // Null until a title property is set.
    Label* getTitleRenderer() const { return _title.get(); }

    void setPressedActionEnabled(bool enabled) { _pressedActionEnabled = enabled; }
    bool isPressedActionEnabled() const { return _pressedActionEnabled; }
    // How much the pressed look grows: 0.1 draws it 110 % large.
    void setZoomScale(float scale) { _zoomScale = scale; }
    float getZoomScale() const { return _zoomScale; }

    // A size set from outside sticks and the pictures stretch over it; otherwise
    // the button is as large as its normal picture.
    void setContentSize(const Size& size) override;
    void resetSizeToPicture();
    bool hasCustomSize() const { return _customSize; }

    void draw(RenderQueue& queue, const AffineTransform& nodeToWorld) override;

protected:
    Button() = default;
    bool init() override;
    Widget* createCloneInstance() const override;
    void copyOwnProperties(const Widget& model) override;

private:
    Label* ensureTitle();

    Picture _normal;
    Picture _pressed;
    Picture _disabled;
    RefPtr<Label> _title;
    std::string _titleFontName;
    bool _pressedActionEnabled = true;
    float _zoomScale = 0.1f;
    bool _customSize = false;
};

} // namespace pw
