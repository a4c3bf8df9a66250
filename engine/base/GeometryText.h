// The brace text forms of points, sizes and rectangles used by data files:
// "{x,y}" and "{{x,y},{w,h}}". Malformed text reads as zero.
#pragma once

#include <string>
#include <string_view>

#include "engine/base/Rect.h"

namespace pw {

Vec2 vec2FromString(std::string_view text);
Size sizeFromString(std::string_view text);
Rect rectFromString(std::string_view text);

std::string toString(const Vec2& p);
std::string toString(const Size& s);
std::string toString(const Rect& r);

} // namespace pw
