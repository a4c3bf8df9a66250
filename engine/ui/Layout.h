// A panel: a rectangle that groups widgets, with an optional solid background
// colour and a background picture stretched over it. A clipping panel shows
// its children only inside its rectangle (through the renderer's stencil), and
// nothing outside it can be touched through it.
#pragma once

#include <cstdint>
#include <string>

#include "engine/ui/Picture.h"
#include "engine/ui/Widget.h"

namespace pw {

class Layout : public Widget {
public:
    enum class BackGroundColorType { NONE, SOLID };

    static Layout* create();

    void setBackGroundColorType(BackGroundColorType type) { _colorType = type; }
    BackGroundColorType getBackGroundColorType() const { return _colorType; }
    // Setting a colour also turns the solid background on.
    void setBackGroundColor(const Color3B& color);
    const Color3B& getBackGroundColor() const { return _backgroundColor; }
    void setBackGroundColorOpacity(std::uint8_t opacity) { _backgroundOpacity = opacity; }
    std::uint8_t getBackGroundColorOpacity() const { return _backgroundOpacity; }
    // "" removes the picture. False when it cannot be loaded (logged).
    bool setBackGroundImage(const std::string& pictureName);
    const std::string& getBackGroundImageName() const { return _backgroundImage.getName(); }

    void setClippingEnabled(bool enabled) { _clippingEnabled = enabled; }
    bool isClippingEnabled() const { return _clippingEnabled; }

    void draw(RenderQueue& queue, const AffineTransform& nodeToWorld) override;
    void visit(RenderQueue& queue, const AffineTransform& parentToWorld) override;

protected:
    Layout();
    // The panel and its children, inside the clip when there is one.
    virtual void visitContent(RenderQueue& queue, const AffineTransform& parentToWorld);
    Widget* createCloneInstance() const override;
    void copyOwnProperties(const Widget& model) override;

private:
    BackGroundColorType _colorType = BackGroundColorType::NONE;
    Color3B _backgroundColor = Color3B::WHITE;
    std::uint8_t _backgroundOpacity = 255;
    Picture _backgroundImage;
    bool _clippingEnabled = false;
};

} // namespace pw
