// Tweens of a node's own opacity and colour (cascading to children is the node's
// business). Values are rounded to the nearest byte and clamped, since eases may
// overshoot; a fade of 0 s sets its opacity on its first step.
#pragma once

#include <cstdint>

#include "engine/actions/ActionInterval.h"
#include "engine/base/Color.h"

namespace pw {

class FadeTo : public ActionInterval {
public:
    static FadeTo* create(float duration, std::uint8_t opacity);
    FadeTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float progress) override;
    std::uint8_t getEndOpacity() const { return _endOpacity; }

protected:
    FadeTo(double duration, std::uint8_t opacity) : ActionInterval(duration), _endOpacity(opacity) {}

private:
    std::uint8_t _endOpacity;
    std::uint8_t _startOpacity = 255;
};

class FadeIn : public FadeTo {
public:
    static FadeIn* create(float duration);
    FadeIn* clone() const override;
    FadeTo* reverse() const override;

protected:
    explicit FadeIn(double duration) : FadeTo(duration, 255) {}
};

class FadeOut : public FadeTo {
public:
    static FadeOut* create(float duration);
    FadeOut* clone() const override;
    FadeTo* reverse() const override;

protected:
    explicit FadeOut(double duration) : FadeTo(duration, 0) {}
};

class TintTo : public ActionInterval {
public:
    static TintTo* create(float duration, const Color3B& color);
    static TintTo* create(float duration, std::uint8_t red, std::uint8_t green, std::uint8_t blue);
    TintTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float progress) override;

protected:
    TintTo(double duration, const Color3B& color) : ActionInterval(duration), _endColor(color) {}

private:
    Color3B _endColor;
    Color3B _startColor;
};

} // namespace pw
