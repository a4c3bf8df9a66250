/*
 * Carries text between UTF-8 strings and Java string objects, with UTF-16 units as the step
 * between in both directions. An exception raised while a string is made or read is cleared here,
 * and the caller gets null or an empty string instead.
 */
#include "platform/JniStrings.h"

#include <climits>
#include <string>

#include "engine/base/Log.h"
#include "platform/Utf16Text.h"

namespace pw::platform {

static_assert(sizeof(jchar) == sizeof(char16_t), "Java chars are UTF-16 code units");

jstring toJavaString(JNIEnv* env, std::string_view text)
{
    const std::u16string units = utf8ToUtf16(text);
    // jsize is a signed 32-bit count, so a larger size would turn negative or wrap in the cast
    // below.
    if (units.size() > static_cast<std::size_t>(INT_MAX)) {
        logWarning("Java bridge: a string of " + std::to_string(units.size()) + " units is too long for Java");
        return nullptr;
    }
    jstring result = env->NewString(reinterpret_cast<const jchar*>(units.data()), static_cast<jsize>(units.size()));
    if (env->ExceptionCheck()) {
        env->ExceptionClear();
        if (result) env->DeleteLocalRef(result);
        result = nullptr;
    }
    if (!result) logWarning("Java bridge: the VM could not make a string");
    return result;
}

std::string fromJavaString(JNIEnv* env, jstring text)
{
    if (!text) return {};
    const jsize length = env->GetStringLength(text);
    if (length <= 0) return {};
    std::u16string units(static_cast<std::size_t>(length), u'\0');
    // The region call copies into our own buffer, so no character pointer has to be released
    // afterwards.
    env->GetStringRegion(text, 0, length, reinterpret_cast<jchar*>(units.data()));
    if (env->ExceptionCheck()) {
        env->ExceptionClear();
        logWarning("Java bridge: could not read a string from Java");
        return {};
    }
    return utf16ToUtf8(units);
}

} // namespace pw::platform
