/*
 * Reads and writes single typed entries of a VariantMap. The number, bool and string getters go
 * through findScalar and leave conversion to the variant, while points, sizes and rectangles are
 * stored as brace text and parsed by StringUtilsEX. A getter answers an unusable entry with the
 * caller's default and reports nothing.
 */
#include "data/ValueUtils.h"

#include "data/StringUtilsEX.h"

namespace pw {
namespace {

// The entry when it holds a plain value; none and containers count as missing,
// since reading them as a number would silently give 0.
const VariantValue* findScalar(const VariantMap& map, const std::string& key)
{
    // The pointer handed back points into the map, so it must be used before the entry is erased.
    auto it = map.find(key);
    if (it == map.end()) return nullptr;
    switch (it->second.getType()) {
    case VariantValue::Type::NONE:
    case VariantValue::Type::VECTOR:
    case VariantValue::Type::MAP:
    case VariantValue::Type::INT_KEY_MAP:
        return nullptr;
    default:
        return &it->second;
    }
}

} // namespace

// True even for an entry that holds none or a container, where getInt and its siblings would still
// return the default.
bool ValueUtils::hasKey(const VariantMap& map, const std::string& key)
{
    return map.find(key) != map.end();
}

int ValueUtils::getInt(const VariantMap& map, const std::string& key, int defaultValue)
{
    const VariantValue* v = findScalar(map, key);
    return v ? v->asInt() : defaultValue;
}

float ValueUtils::getFloat(const VariantMap& map, const std::string& key, float defaultValue)
{
    const VariantValue* v = findScalar(map, key);
    return v ? v->asFloat() : defaultValue;
}

bool ValueUtils::getBool(const VariantMap& map, const std::string& key, bool defaultValue)
{
    const VariantValue* v = findScalar(map, key);
    return v ? v->asBool() : defaultValue;
}

std::string ValueUtils::getString(const VariantMap& map, const std::string& key, const std::string& defaultValue)
{
    const VariantValue* v = findScalar(map, key);
    return v ? v->asString() : defaultValue;
}

Vec2 ValueUtils::getVec2(const VariantMap& map, const std::string& key, const Vec2& defaultValue)
{
    auto it = map.find(key);
    // Starts as the default and is replaced only by a successful parse, so the result of the try
    // call can be ignored. An entry that is not a string, such as a number, also gives the
    // default.
    Vec2 out = defaultValue;
    if (it != map.end() && it->second.getType() == VariantValue::Type::STRING) {
        StringUtilsEX::tryVec2FromString(it->second.asString(), out);
    }
    return out;
}

Size ValueUtils::getSize(const VariantMap& map, const std::string& key, const Size& defaultValue)
{
    auto it = map.find(key);
    Size out = defaultValue;
    if (it != map.end() && it->second.getType() == VariantValue::Type::STRING) {
        StringUtilsEX::trySizeFromString(it->second.asString(), out);
    }
    return out;
}

// Needs the nested form: "{{1,2},{3,4}}" is read, while a plain "{1,2}" gives the default.
Rect ValueUtils::getRect(const VariantMap& map, const std::string& key, const Rect& defaultValue)
{
    auto it = map.find(key);
    Rect out = defaultValue;
    if (it != map.end() && it->second.getType() == VariantValue::Type::STRING) {
        StringUtilsEX::tryRectFromString(it->second.asString(), out);
    }
    return out;
}

// Like the other setters, replaces an existing entry whatever type it had, or adds a new one.
void ValueUtils::putInt(VariantMap& map, const std::string& key, int value)
{
    map[key] = VariantValue(value);
}

void ValueUtils::putFloat(VariantMap& map, const std::string& key, float value)
{
    map[key] = VariantValue(value);
}

void ValueUtils::putBool(VariantMap& map, const std::string& key, bool value)
{
    map[key] = VariantValue(value);
}

void ValueUtils::putString(VariantMap& map, const std::string& key, const std::string& value)
{
    map[key] = VariantValue(value);
}

// Kept as text with six decimals, so finer digits are lost: 0.1234567 is stored as 0.123457.
void ValueUtils::putVec2(VariantMap& map, const std::string& key, const Vec2& value)
{
    map[key] = VariantValue(StringUtilsEX::stringFromVec2(value));
}

// The text has the same form as a point's, so getVec2 can read it as well.
void ValueUtils::putSize(VariantMap& map, const std::string& key, const Size& value)
{
    map[key] = VariantValue(StringUtilsEX::stringFromSize(value));
}

void ValueUtils::putRect(VariantMap& map, const std::string& key, const Rect& value)
{
    map[key] = VariantValue(StringUtilsEX::stringFromRect(value));
}

} // namespace pw
