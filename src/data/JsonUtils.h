// Typed getters with defaults and setters on JSON objects. Reads never throw:
// a value of the wrong kind or out of range gives the default, and texts convert
// leniently ("12" reads as 12), so a hand-edited file cannot stop the game.
#pragma once

#include <string>

#include <json/value.h>

#include "engine/base/Rect.h"
#include "engine/base/Size.h"
#include "engine/base/Vec2.h"

namespace pw {

class JsonUtils {
public:
    // False when json is not an object or has no such member.
    static bool hasKey(const Json::Value& json, const std::string& key);

    // The member converted, or the default when missing, null, a container, or a
    // number outside the target's range. Strings convert as StringUtilsEX does;
    // booleans read as 1/0.
    static int getInt(const Json::Value& json, const std::string& key, int defaultValue = 0);
    static float getFloat(const Json::Value& json, const std::string& key, float defaultValue = 0.0f);
    // A string is false only when "", "0" or "false"; a number when zero.
    static bool getBool(const Json::Value& json, const std::string& key, bool defaultValue = false);
    // Numbers and booleans give their text.
    static std::string getString(const Json::Value& json, const std::string& key,
                                 const std::string& defaultValue = std::string());
    static std::string get(const Json::Value& json, const std::string& key, const char* defaultText = "");

    // A string member in the brace text form; the default when missing or malformed.
    static Vec2 getVec2(const Json::Value& json, const std::string& key, const Vec2& defaultValue = Vec2());
    static Size getSize(const Json::Value& json, const std::string& key, const Size& defaultValue = Size());
    static Rect getRect(const Json::Value& json, const std::string& key, const Rect& defaultValue = Rect());

    // json must be an object or null (null becomes an object); anything else is
    // left alone and the put does nothing.
    static void putInt(Json::Value& json, const std::string& key, int value);
    static void putFloat(Json::Value& json, const std::string& key, float value);
    static void putBool(Json::Value& json, const std::string& key, bool value);
    static void putString(Json::Value& json, const std::string& key, const std::string& value);
    static void putVec2(Json::Value& json, const std::string& key, const Vec2& value);
    static void putSize(Json::Value& json, const std::string& key, const Size& value);
    static void putRect(Json::Value& json, const std::string& key, const Rect& value);

    // The member when json is an object that has it, else a shared null value.
    // Never inserts, never throws.
    static const Json::Value& getMember(const Json::Value& json, const std::string& key);
    // Element i of an array, else a shared null value.
    static const Json::Value& getElement(const Json::Value& json, int index);

    // Lenient conversions of one value (not a member); false when the value
    // cannot be read as the type, out is then unchanged.
    static bool toInt(const Json::Value& value, int& out);
    static bool toFloat(const Json::Value& value, float& out);
    static bool toBool(const Json::Value& value, bool& out);
    static bool toString(const Json::Value& value, std::string& out);

    // A JSON real for a float, through the float's shortest text, so that 0.1f
    // is stored as the double 0.1 rather than 0.100000001490116.
    static Json::Value floatValue(float value);
};

} // namespace pw
