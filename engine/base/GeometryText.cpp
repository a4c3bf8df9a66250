/*
 * Reads and writes brace text by collecting the numbers and checking only the opening brace and
 * how many numbers were found.
 */
#include "engine/base/GeometryText.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace pw {
namespace {

// Pulls every number out of the text in order; braces and commas are separators.
std::vector<float> numbersIn(std::string_view text)
{
    std::vector<float> values;
    // strtof needs terminated text, which a string_view does not promise.
    std::string buffer(text);
    const char* p = buffer.c_str();
    while (*p) {
        if (*p == '-' || *p == '+' || *p == '.' || (*p >= '0' && *p <= '9')) {
            char* end = nullptr;
            float v = std::strtof(p, &end);
            // A lone sign or dot converts to nothing; without this step the loop would never move
            // on.
            if (end == p) { ++p; continue; }
            values.push_back(v);
            p = end;
        } else {
            ++p;
        }
    }
    return values;
}

bool looksBraced(std::string_view text)
{
    auto first = text.find_first_not_of(" \t\r\n");
    return first != std::string_view::npos && text[first] == '{';
}

} // namespace

Vec2 vec2FromString(std::string_view text)
{
    if (!looksBraced(text)) return {};
    auto v = numbersIn(text);
    // The count must match exactly: "{1,2,3}" gives the zero point.
    return v.size() == 2 ? Vec2{v[0], v[1]} : Vec2{};
}

Size sizeFromString(std::string_view text)
{
    Vec2 v = vec2FromString(text);
    return {v.x, v.y};
}

Rect rectFromString(std::string_view text)
{
    if (!looksBraced(text)) return {};
    auto v = numbersIn(text);
    // Inner braces are not checked, so "{1,2,3,4}" reads like "{{1,2},{3,4}}".
    return v.size() == 4 ? Rect{v[0], v[1], v[2], v[3]} : Rect{};
}

std::string toString(const Vec2& p)
{
    char buf[96];
    // Six decimals are written: (1.5, 2) becomes "{1.500000,2.000000}".
    std::snprintf(buf, sizeof buf, "{%f,%f}", static_cast<double>(p.x), static_cast<double>(p.y));
    return buf;
}

std::string toString(const Size& s)
{
    return toString(Vec2{s.width, s.height});
}

std::string toString(const Rect& r)
{
    return "{" + toString(r.origin) + "," + toString(r.size) + "}";
}

} // namespace pw
