// Maps the window (frame) onto the fixed design size. With the no-border policy
// the design is scaled by the larger of the two ratios so the screen is filled
// and the overflowing side is cropped; the visible rectangle says what remains.
#pragma once

#include "engine/base/Rect.h"

namespace pw {

enum class ResolutionPolicy {
    NoBorder, // fill the frame, keep the aspect ratio, crop the overflow
    ShowAll,  // show the whole design, letterbox the rest
    ExactFit, // stretch
};

class View {
public:
    void setFrameSize(const Size& frame);
    const Size& getFrameSize() const { return _frameSize; }
    void setDesignResolutionSize(const Size& design, ResolutionPolicy policy);
    const Size& getDesignResolutionSize() const { return _designSize; }
    ResolutionPolicy getResolutionPolicy() const { return _policy; }

    // The part of the design space that shows on screen.
    Size getVisibleSize() const;
    Vec2 getVisibleOrigin() const;
    float getScaleX() const { return _scaleX; }
    float getScaleY() const { return _scaleY; }
    // Where the design space lands in the frame, in frame pixels (may extend past it).
    Rect getViewportRect() const;
    // A frame pixel (origin top-left, y down, as windows report it) to design space.
    Vec2 frameToDesign(const Vec2& framePoint) const;

private:
    void updateScale();

    Size _frameSize{1280.0f, 720.0f};
    Size _designSize{1280.0f, 720.0f};
    ResolutionPolicy _policy = ResolutionPolicy::NoBorder;
    float _scaleX = 1.0f;
    float _scaleY = 1.0f;
};

} // namespace pw
