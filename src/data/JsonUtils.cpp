/*
 * Reads and writes typed values in JsonCpp trees and tests the kind of a value before using it. A
 * getter finds its member through getMember, hands it to the matching conversion and falls back to
 * the caller's default when that returns false; vectors, sizes and rectangles are parsed from
 * string members instead. The setters go through objectForPut, which turns a null target into an
 * object and refuses other kinds. The only state kept between calls is one shared null value,
 * which stands for a missing member or element.
 */
#include "data/JsonUtils.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "data/StringUtilsEX.h"
#include "engine/base/Log.h"
#include "engine/base/VariantValue.h"

namespace pw {
namespace {

const Json::Value& sharedNull()
{
    // Being static, this null outlives the call, so getMember and getElement can return it by
    // reference where a temporary would dangle.
    static const Json::Value null;
    return null;
}

// Members can only be set on objects; JsonCpp would throw on anything else, so
// a misuse is logged and ignored instead.
Json::Value* objectForPut(Json::Value& json, const std::string& key)
{
    // Null becomes an object in the caller's own tree before the test below, which would otherwise
    // refuse it.
    if (json.isNull()) json = Json::Value(Json::objectValue);
    if (!json.isObject()) {
        logWarning("json: cannot set \"" + key + "\" on a value that is not an object");
        return nullptr;
    }
    return &json;
}

} // namespace

Json::Value JsonUtils::floatValue(float value)
{
    // Widening 0.1f gives 0.100000001490116...; going through the float's
    // shortest text keeps files readable and reads back to the same float.
    if (!std::isfinite(value)) return Json::Value(0.0);
    char buf[32];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
    double wide = static_cast<double>(value);
    // to_chars writes no terminating zero, so end tells from_chars where to stop. If to_chars
    // failed, wide keeps the plain widened value.
    if (ec == std::errc()) std::from_chars(buf, end, wide);
    return Json::Value(wide);
}

const Json::Value& JsonUtils::getMember(const Json::Value& json, const std::string& key)
{
    // The kind is tested first because JsonCpp's find raises an error on a number, string or
    // array. The reference returned points into json, so it is good only while json lives and
    // keeps that member.
    if (!json.isObject()) return sharedNull();
    const Json::Value* member = json.find(key.data(), key.data() + key.size());
    return member ? *member : sharedNull();
}

const Json::Value& JsonUtils::getElement(const Json::Value& json, int index)
{
    // The negative test comes before the cast to the unsigned ArrayIndex, where -1 would turn into
    // a huge index.
    if (!json.isArray() || index < 0 || static_cast<Json::ArrayIndex>(index) >= json.size()) return sharedNull();
    return json[static_cast<Json::ArrayIndex>(index)];
}

bool JsonUtils::hasKey(const Json::Value& json, const std::string& key)
{
    return json.isObject() && json.find(key.data(), key.data() + key.size()) != nullptr;
}

bool JsonUtils::toInt(const Json::Value& value, int& out)
{
    switch (value.type()) {
    case Json::intValue:
    case Json::uintValue:
        // A stored integer may be wider than int: 3000000000 is refused here, so getInt gives its
        // default rather than a wrapped number.
        if (!value.isInt()) return false;
        out = value.asInt();
        return true;
    case Json::realValue: {
        double d = value.asDouble();
        constexpr double lo = static_cast<double>(std::numeric_limits<int>::min());
        constexpr double hi = static_cast<double>(std::numeric_limits<int>::max());
        // The range is tested before the cast because casting a double outside int is undefined.
        // The cast drops the fraction: 2.9 gives 2 and -2.9 gives -2.
        if (!std::isfinite(d) || d < lo || d > hi) return false;
        out = static_cast<int>(d);
        return true;
    }
    case Json::booleanValue:
        out = value.asBool() ? 1 : 0;
        return true;
    case Json::stringValue:
        out = StringUtilsEX::toInt(value.asString());
        return true;
    default:
        return false;
    }
}

bool JsonUtils::toFloat(const Json::Value& value, float& out)
{
    switch (value.type()) {
    case Json::intValue:
    case Json::uintValue:
    case Json::realValue: {
        double d = value.asDouble();
        // A double beyond the float range, such as 1e39, is refused instead of being cast.
        if (!std::isfinite(d) || std::fabs(d) > static_cast<double>(std::numeric_limits<float>::max())) return false;
        out = static_cast<float>(d);
        return true;
    }
    case Json::booleanValue:
        out = value.asBool() ? 1.0f : 0.0f;
        return true;
    case Json::stringValue:
        out = StringUtilsEX::toFloat(value.asString());
        return true;
    default:
        return false;
    }
}

bool JsonUtils::toBool(const Json::Value& value, bool& out)
{
    switch (value.type()) {
    case Json::intValue:
    case Json::uintValue:
    case Json::realValue:
        // Any number other than zero is true, so 0.5 gives true although toInt reads it as 0.
        out = value.asDouble() != 0.0;
        return true;
    case Json::booleanValue:
        out = value.asBool();
        return true;
    case Json::stringValue:
        out = StringUtilsEX::toBool(value.asString());
        return true;
    default:
        return false;
    }
}

bool JsonUtils::toString(const Json::Value& value, std::string& out)
{
    switch (value.type()) {
    case Json::intValue:
        // The largest integer types print a 64-bit value in full; unsigned ones are handled apart
        // because they may exceed the signed range.
        out = std::to_string(value.asLargestInt());
        return true;
    case Json::uintValue:
        out = std::to_string(value.asLargestUInt());
        return true;
    case Json::realValue:
        // The variant's number text, so both layers of a record print alike.
        out = VariantValue(value.asDouble()).asString();
        return true;
    case Json::booleanValue:
        out = value.asBool() ? "true" : "false";
        return true;
    case Json::stringValue:
        out = value.asString();
        return true;
    default:
        return false;
    }
}

int JsonUtils::getInt(const Json::Value& json, const std::string& key, int defaultValue)
{
    int out = defaultValue;
    return toInt(getMember(json, key), out) ? out : defaultValue;
}

float JsonUtils::getFloat(const Json::Value& json, const std::string& key, float defaultValue)
{
    float out = defaultValue;
    return toFloat(getMember(json, key), out) ? out : defaultValue;
}

bool JsonUtils::getBool(const Json::Value& json, const std::string& key, bool defaultValue)
{
    bool out = defaultValue;
    return toBool(getMember(json, key), out) ? out : defaultValue;
}

std::string JsonUtils::getString(const Json::Value& json, const std::string& key, const std::string& defaultValue)
{
    std::string out;
    return toString(getMember(json, key), out) ? out : defaultValue;
}

std::string JsonUtils::get(const Json::Value& json, const std::string& key, const char* defaultText)
{
    // A null defaultText becomes an empty text, since building a std::string from a null pointer
    // is undefined.
    return getString(json, key, defaultText ? defaultText : "");
}

Vec2 JsonUtils::getVec2(const Json::Value& json, const std::string& key, const Vec2& defaultValue)
{
    const Json::Value& v = getMember(json, key);
    Vec2 out = defaultValue;
    // The parser's result is not looked at: out starts as the default, which survives a malformed
    // text only as long as the parser leaves out alone on failure. getSize and getRect work the
    // same way.
    if (v.isString()) StringUtilsEX::tryVec2FromString(v.asString(), out);
    return out;
}

Size JsonUtils::getSize(const Json::Value& json, const std::string& key, const Size& defaultValue)
{
    const Json::Value& v = getMember(json, key);
    Size out = defaultValue;
    if (v.isString()) StringUtilsEX::trySizeFromString(v.asString(), out);
    return out;
}

Rect JsonUtils::getRect(const Json::Value& json, const std::string& key, const Rect& defaultValue)
{
    const Json::Value& v = getMember(json, key);
    Rect out = defaultValue;
    if (v.isString()) StringUtilsEX::tryRectFromString(v.asString(), out);
    return out;
}

void JsonUtils::putInt(Json::Value& json, const std::string& key, int value)
{
    // An existing member of this name is replaced, whatever its kind was.
    if (Json::Value* obj = objectForPut(json, key)) (*obj)[key] = Json::Value(value);
}

void JsonUtils::putFloat(Json::Value& json, const std::string& key, float value)
{
    if (Json::Value* obj = objectForPut(json, key)) (*obj)[key] = floatValue(value);
}

void JsonUtils::putBool(Json::Value& json, const std::string& key, bool value)
{
    if (Json::Value* obj = objectForPut(json, key)) (*obj)[key] = Json::Value(value);
}

void JsonUtils::putString(Json::Value& json, const std::string& key, const std::string& value)
{
    if (Json::Value* obj = objectForPut(json, key)) (*obj)[key] = Json::Value(value);
}

void JsonUtils::putVec2(Json::Value& json, const std::string& key, const Vec2& value)
{
    // The target is checked inside putString, so a vector follows the same rule as a plain text
    // and becomes one string member, the kind getVec2 looks for.
    putString(json, key, StringUtilsEX::stringFromVec2(value));
}

void JsonUtils::putSize(Json::Value& json, const std::string& key, const Size& value)
{
    putString(json, key, StringUtilsEX::stringFromSize(value));
}

void JsonUtils::putRect(Json::Value& json, const std::string& key, const Rect& value)
{
    putString(json, key, StringUtilsEX::stringFromRect(value));
}

} // namespace pw
