/*
 * Turns the members of one JSON object into typed values. The readers share one pattern: a missing
 * key returns false silently, a bad value goes through warnField to warn and returns false, and
 * only a value that passed its checks is written to the caller's variable. Callers can therefore
 * apply a setting only on true and otherwise keep the default. The object, source name and label
 * are held by reference, so they must outlive the reader.
 */
#include "engine/ui/LayoutFields.h"

#include <cmath>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

namespace pw {

void LayoutFields::warn(const std::string& problem) const
{
    logWarning("layout " + _sourceName + ": " + _nodeLabel + ": " + problem);
}

void LayoutFields::warnField(const char* key, const char* expected) const
{
    warn(std::string("field '") + key + "' is not " + expected + ", ignored");
}

// Shared by the float, vector, size and scale readers. It logs nothing, so the caller can name the
// field and the expected shape in a single warning.
bool LayoutFields::readNumber(const Json::Value& value, float& out) const
{
    if (!value.isNumeric() || value.isBool()) return false;
    double d = value.asDouble();
    // The bound lies well below the largest float, about 3.4e38, so the cast cannot turn a finite
    // double into infinity.
    if (!std::isfinite(d) || std::fabs(d) > 1e30) return false;
    out = static_cast<float>(d);
    return true;
}

bool LayoutFields::readBool(const char* key, bool& out) const
{
    if (!has(key)) return false;
    const Json::Value& v = _node[key];
    if (!v.isBool()) {
        warnField(key, "true or false");
        return false;
    }
    out = v.asBool();
    return true;
}

bool LayoutFields::readInt(const char* key, int& out) const
{
    if (!has(key)) return false;
    const Json::Value& v = _node[key];
    // JsonCpp's isInt goes by value, so 3.0 passes, while 3.5 and 3000000000 do not.
    if (!v.isInt() || v.isBool()) {
        warnField(key, "a whole number");
        return false;
    }
    out = v.asInt();
    return true;
}

bool LayoutFields::readFloat(const char* key, float& out, float min, float max) const
{
    if (!has(key)) return false;
    float value = 0.0f;
    if (!readNumber(_node[key], value) || value < min || value > max) {
        warnField(key, "a number in range");
        return false;
    }
    out = value;
    return true;
}

bool LayoutFields::readByte(const char* key, std::uint8_t& out) const
{
    if (!has(key)) return false;
    const Json::Value& v = _node[key];
    // isInt has to come first, because asInt throws on a number outside the int range.
    if (!v.isInt() || v.isBool() || v.asInt() < 0 || v.asInt() > 255) {
        warnField(key, "a whole number from 0 to 255");
        return false;
    }
    out = static_cast<std::uint8_t>(v.asInt());
    return true;
}

bool LayoutFields::readString(const char* key, std::string& out) const
{
    if (!has(key)) return false;
    const Json::Value& v = _node[key];
    if (!v.isString()) {
        warnField(key, "a string");
        return false;
    }
    // Taking both ends of the string keeps NUL characters inside it. The length counts bytes, so
    // non-ASCII text reaches the limit with fewer characters.
    const char* begin = nullptr;
    const char* end = nullptr;
    v.getString(&begin, &end);
    std::size_t length = static_cast<std::size_t>(end - begin);
    if (length > kMaxStringLength) {
        warnField(key, "a string of at most 4096 bytes");
        return false;
    }
    out.assign(begin, length);
    return true;
}

bool LayoutFields::readAssetName(const char* key, std::string& out) const
{
    std::string name;
    if (!readString(key, name)) return false;
    // An empty name is a valid value and returns true; callers can use it to clear a picture.
    if (name.empty()) {
        out.clear();
        return true;
    }
    // A std::string can carry a NUL in the middle, where a C file call would stop reading the
    // name.
    if (!FileUtils::isPlainRelativeName(name) || name.find('\0') != std::string::npos) {
        warn(std::string("field '") + key + "' names '" + name + "', which is not a plain relative asset name, ignored");
        return false;
    }
    out = name;
    return true;
}

bool LayoutFields::readVec2(const char* key, Vec2& out, float limit) const
{
    if (!has(key)) return false;
    const Json::Value& v = _node[key];
    float x = 0.0f, y = 0.0f;
    // The array and size tests must precede the element reads, since JsonCpp refuses to index
    // other types. Reading into x and y first keeps out whole when only the second element is bad.
    if (!v.isArray() || v.size() != 2 || !readNumber(v[0], x) || !readNumber(v[1], y) ||
        std::fabs(x) > limit || std::fabs(y) > limit) {
        warnField(key, "[x, y] in range");
        return false;
    }
    out = Vec2{x, y};
    return true;
}

bool LayoutFields::readSize(const char* key, Size& out) const
{
    if (!has(key)) return false;
    const Json::Value& v = _node[key];
    float w = 0.0f, h = 0.0f;
    if (!v.isArray() || v.size() != 2 || !readNumber(v[0], w) || !readNumber(v[1], h) || w < 0.0f ||
        h < 0.0f || w > 1e6f || h > 1e6f) {
        warnField(key, "[width, height] from 0 to 1000000");
        return false;
    }
    out = Size{w, h};
    return true;
}

bool LayoutFields::readScale(const char* key, float& sx, float& sy) const
{
    if (!has(key)) return false;
    const Json::Value& v = _node[key];
    constexpr float kLimit = 10000.0f;
    float x = 0.0f, y = 0.0f;
    bool ok = false;
    // A plain 2 becomes (2, 2). Negative factors pass, because the limit is on the absolute value.
    if (readNumber(v, x)) {
        y = x;
        ok = true;
    } else if (v.isArray() && v.size() == 2 && readNumber(v[0], x) && readNumber(v[1], y)) {
        ok = true;
    }
    if (!ok || std::fabs(x) > kLimit || std::fabs(y) > kLimit) {
        warnField(key, "a number or [x, y] in range");
        return false;
    }
    sx = x;
    sy = y;
    return true;
}

namespace {
bool readChannel(const Json::Value& v, std::uint8_t& out)
{
    if (!v.isInt() || v.isBool() || v.asInt() < 0 || v.asInt() > 255) return false;
    out = static_cast<std::uint8_t>(v.asInt());
    return true;
}
} // namespace

bool LayoutFields::readColor3(const char* key, Color3B& out) const
{
    if (!has(key)) return false;
    const Json::Value& v = _node[key];
    Color3B c;
    if (!v.isArray() || v.size() != 3 || !readChannel(v[0], c.r) || !readChannel(v[1], c.g) ||
        !readChannel(v[2], c.b)) {
        warnField(key, "[r, g, b] with channels from 0 to 255");
        return false;
    }
    out = c;
    return true;
}

bool LayoutFields::readColor4(const char* key, Color4B& out) const
{
    if (!has(key)) return false;
    const Json::Value& v = _node[key];
    Color4B c;
    // Short-circuiting means v[3] is read only when there are four elements. With three, c.a keeps
    // the value a default Color4B has.
    bool ok = v.isArray() && (v.size() == 3 || v.size() == 4) && readChannel(v[0], c.r) &&
              readChannel(v[1], c.g) && readChannel(v[2], c.b) && (v.size() == 3 || readChannel(v[3], c.a));
    if (!ok) {
        warnField(key, "[r, g, b] or [r, g, b, a] with channels from 0 to 255");
        return false;
    }
    out = c;
    return true;
}

} // namespace pw
