/*
 * Parses numbers and brace text from string views and prints the same brace forms back. The
 * parsers eat text from the front: expect and parseNumber cut what they accept off a view,
 * parsePair chains them into one "{a,b}", and the try functions demand that only blanks are left
 * at the end. Parsed values stay in locals until the whole text has passed.
 */
#include "data/StringUtilsEX.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace pw {
namespace {

// A fixed list, because std::isspace depends on the C locale and is undefined for negative char
// values.
bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

std::string_view skipBlanks(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size() && isBlank(text[i])) ++i;
    return text.substr(i);
}

// A decimal number at the front of text (blanks and a '+' allowed before it);
// the rest of the text is returned through rest. from_chars keeps this
// independent of the C locale, which might want a decimal comma.
bool parseNumber(std::string_view text, double& out, std::string_view& rest)
{
    text = skipBlanks(text);
    // The sign is taken off by hand because from_chars accepts a '-' but no '+'. The check below
    // then turns away a second sign, as in "+-5".
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    // from_chars would take "inf" and "nan": data files never mean those.
    if (text.empty() || !(text.front() == '.' || (text.front() >= '0' && text.front() <= '9'))) return false;
    double value = 0.0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::general);
    if (ec != std::errc() || !std::isfinite(value)) return false;
    out = negative ? -value : value;
    // from_chars stops at the first character it cannot use: "12,5}" gives 12 and leaves ",5}" for
    // the caller.
    rest = text.substr(static_cast<std::size_t>(end - text.data()));
    return true;
}

// Blanks are dropped from text even when the answer is false; a character that does not match
// stays at the front.
bool expect(std::string_view& text, char c)
{
    text = skipBlanks(text);
    if (text.empty() || text.front() != c) return false;
    text.remove_prefix(1);
    return true;
}

// Asked before narrowing, since converting a double beyond the float range is undefined.
bool fitsFloat(double v)
{
    return std::fabs(v) <= static_cast<double>(std::numeric_limits<float>::max());
}

// "{a,b}" at the front of text.
bool parsePair(std::string_view& text, float& a, float& b)
{
    double x = 0.0;
    double y = 0.0;
    if (!expect(text, '{')) return false;
    // text goes in by value and also as rest: the copy is parsed, and this view moves only on
    // success.
    if (!parseNumber(text, x, text)) return false;
    if (!expect(text, ',')) return false;
    if (!parseNumber(text, y, text)) return false;
    if (!expect(text, '}')) return false;
    if (!fitsFloat(x) || !fitsFloat(y)) return false;
    a = static_cast<float>(x);
    b = static_cast<float>(y);
    return true;
}

void appendFixed(std::string& out, float value)
{
    // Six decimals like "%f", without the locale's say in the decimal point.
    char buf[64];
    // The largest float has 39 digits before the point; with sign, point and six decimals that
    // makes 47 characters, so buf is long enough.
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, static_cast<double>(value), std::chars_format::fixed, 6);
    if (ec != std::errc()) {
        out += "0.000000";
        return;
    }
    out.append(buf, end);
}

} // namespace

int StringUtilsEX::toInt(std::string_view text)
{
    text = skipBlanks(text);
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    long long value = 0;
    // One more than the int maximum, because the negative range reaches one further: "-2147483648"
    // must keep its magnitude until the sign is applied.
    constexpr long long limit = static_cast<long long>(std::numeric_limits<int>::max()) + 1;
    for (char c : text) {
        if (c < '0' || c > '9') break;
        value = value * 10 + (c - '0');
        if (value > limit) value = limit; // saturate; keeps going past huge digit runs
    }
    if (negative) value = -value;
    if (value > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (value < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}

// The match is exact and skips no blanks: "False", " 0" and "0.0" are all true.
bool StringUtilsEX::toBool(std::string_view text)
{
    return !(text.empty() || text == "0" || text == "false");
}

float StringUtilsEX::toFloat(std::string_view text)
{
    double value = 0.0;
    std::string_view rest;
    if (!parseNumber(text, value, rest)) return 0.0f;
    // "1e39" is a finite double past the float range and saturates here, while the brace parsers
    // reject it.
    constexpr double maxFloat = static_cast<double>(std::numeric_limits<float>::max());
    if (value > maxFloat) return std::numeric_limits<float>::max();
    if (value < -maxFloat) return -std::numeric_limits<float>::max();
    return static_cast<float>(value);
}

std::string StringUtilsEX::stringFromVec2(const Vec2& value)
{
    std::string out = "{";
    appendFixed(out, value.x);
    out += ',';
    appendFixed(out, value.y);
    out += '}';
    return out;
}

std::string StringUtilsEX::stringFromSize(const Size& value)
{
    return stringFromVec2(Vec2(value.width, value.height));
}

std::string StringUtilsEX::stringFromRect(const Rect& value)
{
    return "{" + stringFromVec2(value.origin) + "," + stringFromSize(value.size) + "}";
}

bool StringUtilsEX::tryVec2FromString(std::string_view text, Vec2& out)
{
    float x = 0.0f;
    float y = 0.0f;
    if (!parsePair(text, x, y) || !skipBlanks(text).empty()) return false;
    out = Vec2(x, y);
    return true;
}

bool StringUtilsEX::trySizeFromString(std::string_view text, Size& out)
{
    Vec2 v;
    if (!tryVec2FromString(text, v)) return false;
    out = Size(v.x, v.y);
    return true;
}

// Walks "{{1,2},{3,4}}" as brace, pair, comma, pair, brace; the || chain stops at the first
// mismatch, before out is touched.
bool StringUtilsEX::tryRectFromString(std::string_view text, Rect& out)
{
    float x = 0.0f;
    float y = 0.0f;
    float w = 0.0f;
    float h = 0.0f;
    if (!expect(text, '{') || !parsePair(text, x, y) || !expect(text, ',') || !parsePair(text, w, h)
        || !expect(text, '}') || !skipBlanks(text).empty()) {
        return false;
    }
    out = Rect(x, y, w, h);
    return true;
}

Vec2 StringUtilsEX::Vec2FromString(std::string_view text)
{
    Vec2 v;
    tryVec2FromString(text, v);
    return v;
}

Size StringUtilsEX::SizeFromString(std::string_view text)
{
    Size s;
    trySizeFromString(text, s);
    return s;
}

Rect StringUtilsEX::RectFromString(std::string_view text)
{
    Rect r;
    tryRectFromString(text, r);
    return r;
}

// delimiters is a set of single characters, not one separator string. Pieces go behind whatever
// out already holds: "a,,b" cut at "," adds "a", "" and "b".
void StringUtilsEX::split(std::string_view text, std::string_view delimiters, std::vector<std::string>& out)
{
    if (text.empty()) return;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (delimiters.find(text[i]) != std::string_view::npos) {
            out.emplace_back(text.substr(start, i - start));
            start = i + 1;
        }
    }
    out.emplace_back(text.substr(start));
}

} // namespace pw
