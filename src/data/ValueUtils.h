// Typed getters with defaults and setters on a VariantMap, the shape of map
// properties and save records. Conversions are the variant's own.
#pragma once

#include <string>

#include "engine/base/Rect.h"
#include "engine/base/Size.h"
#include "engine/base/VariantValue.h"
#include "engine/base/Vec2.h"

namespace pw {

class ValueUtils {
public:
    static bool hasKey(const VariantMap& map, const std::string& key);

    // The entry converted by the variant's rules, or the default when the key is
    // missing or holds none or a container.
    static int getInt(const VariantMap& map, const std::string& key, int defaultValue = 0);
    static float getFloat(const VariantMap& map, const std::string& key, float defaultValue = 0.0f);
    // A string is false only when "", "0" or "false".
    static bool getBool(const VariantMap& map, const std::string& key, bool defaultValue = false);
    static std::string getString(const VariantMap& map, const std::string& key,
                                 const std::string& defaultValue = std::string());

    // A string entry in the brace text form; the default when missing or malformed.
    static Vec2 getVec2(const VariantMap& map, const std::string& key, const Vec2& defaultValue = Vec2());
    static Size getSize(const VariantMap& map, const std::string& key, const Size& defaultValue = Size());
    static Rect getRect(const VariantMap& map, const std::string& key, const Rect& defaultValue = Rect());

    static void putInt(VariantMap& map, const std::string& key, int value);
    static void putFloat(VariantMap& map, const std::string& key, float value);
    static void putBool(VariantMap& map, const std::string& key, bool value);
    static void putString(VariantMap& map, const std::string& key, const std::string& value);
    static void putVec2(VariantMap& map, const std::string& key, const Vec2& value);
    static void putSize(VariantMap& map, const std::string& key, const Size& value);
    static void putRect(VariantMap& map, const std::string& key, const Rect& value);
};

} // namespace pw
