// Colours: bytes for node tint and opacity, floats for GL and layers.
#pragma once

#include <cstdint>

namespace pw {

struct Color3B {
    std::uint8_t r = 255, g = 255, b = 255;
    constexpr bool operator==(const Color3B&) const = default;
    static const Color3B WHITE, BLACK, RED, GREEN, BLUE, GRAY;
};

struct Color4B {
    std::uint8_t r = 255, g = 255, b = 255, a = 255;
    constexpr Color4B() = default;
    constexpr Color4B(std::uint8_t pr, std::uint8_t pg, std::uint8_t pb, std::uint8_t pa)
        : r(pr), g(pg), b(pb), a(pa) {}
    // Joins an opaque tint with a separately kept alpha.
    constexpr Color4B(const Color3B& c, std::uint8_t pa) : r(c.r), g(c.g), b(c.b), a(pa) {}
    constexpr bool operator==(const Color4B&) const = default;
    static const Color4B WHITE, BLACK, TRANSPARENT_BLACK;
};

struct Color4F {
    float r = 1.0f, g = 1.0f, b = 1.0f, a = 1.0f;
    constexpr Color4F() = default;
    constexpr Color4F(float pr, float pg, float pb, float pa) : r(pr), g(pg), b(pb), a(pa) {}
    // Maps 0..255 onto 0..1, so 255 gives exactly 1.0 and 128 about 0.502. Explicit, so a byte
    // colour never turns into floats unnoticed.
    constexpr explicit Color4F(const Color4B& c)
        : r(c.r / 255.0f), g(c.g / 255.0f), b(c.b / 255.0f), a(c.a / 255.0f) {}
    constexpr bool operator==(const Color4F&) const = default;
};

// The constants are defined out here because a struct is still incomplete inside its own body.
inline constexpr Color3B Color3B::WHITE{255, 255, 255};
inline constexpr Color3B Color3B::BLACK{0, 0, 0};
inline constexpr Color3B Color3B::RED{255, 0, 0};
inline constexpr Color3B Color3B::GREEN{0, 255, 0};
inline constexpr Color3B Color3B::BLUE{0, 0, 255};
inline constexpr Color3B Color3B::GRAY{166, 166, 166};
inline constexpr Color4B Color4B::WHITE{255, 255, 255, 255};
inline constexpr Color4B Color4B::BLACK{0, 0, 0, 255};
inline constexpr Color4B Color4B::TRANSPARENT_BLACK{0, 0, 0, 0};

// Colours in data files are decimal RRRGGGBBB integers: 255000128 is (255, 0, 128).
constexpr Color3B colorFromDecimal(long long value)
{
    // Negative input becomes black.
    if (value < 0) value = 0;
    auto clamp = [](long long v) { return static_cast<std::uint8_t>(v > 255 ? 255 : v); };
    // Each channel takes three decimal digits and may read up to 999, hence the clamp: 300000128
    // gives (255, 0, 128). Digits above the ninth are dropped by the remainder.
    return {clamp((value / 1000000) % 1000), clamp((value / 1000) % 1000), clamp(value % 1000)};
}
constexpr long long colorToDecimal(const Color3B& c)
{
    // Leading zeros vanish, so (0, 10, 5) gives 10005, which colorFromDecimal() still reads back
    // as the same colour.
    return c.r * 1000000LL + c.g * 1000LL + c.b;
}

} // namespace pw
