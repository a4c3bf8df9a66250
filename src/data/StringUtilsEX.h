// Text forms of points, sizes and rectangles ("{x,y}", "{{x,y},{w,h}}"), the
// lenient text-to-number conversions data files rely on, and splitting.
// Everything is locale independent: a decimal point is always '.'.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Rect.h"
#include "engine/base/Size.h"
#include "engine/base/Vec2.h"

namespace pw {

class StringUtilsEX {
public:
    // 0 for an empty text; else the leading decimal integer after blanks and a
    // sign (0 when none), saturated at the int limits.
    static int toInt(std::string_view text);
    // False for "", "0" and "false" (exactly these); true otherwise.
    static bool toBool(std::string_view text);
    // 0 for an empty text; else the leading decimal number (0 when none).
    static float toFloat(std::string_view text);

    // "{%f,%f}" and "{{%f,%f},{%f,%f}}", six decimals.
    static std::string stringFromVec2(const Vec2& value);
    static std::string stringFromSize(const Size& value);
    static std::string stringFromRect(const Rect& value);

    // The brace forms with numbers in any decimal notation; zero when malformed.
    static Vec2 Vec2FromString(std::string_view text);
    static Size SizeFromString(std::string_view text);
    static Rect RectFromString(std::string_view text);
    // The same, telling malformed text (false, out unchanged) from a real zero.
    static bool tryVec2FromString(std::string_view text, Vec2& out);
    static bool trySizeFromString(std::string_view text, Size& out);
    static bool tryRectFromString(std::string_view text, Rect& out);

    // Cuts at every character of delimiters; empty pieces are kept and the piece
    // after the last cut is always appended. An empty text appends nothing.
    static void split(std::string_view text, std::string_view delimiters, std::vector<std::string>& out);
};

} // namespace pw
