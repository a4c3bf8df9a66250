// Strings between our UTF-8 and Java, through UTF-16 so that NUL and
// characters beyond the 16-bit range survive (Java's "UTF" calls use modified
// UTF-8, which would mangle both).
#pragma once

#include <jni.h>

#include <string>
#include <string_view>

namespace pw::platform {

// A new local reference; null (with the Java exception cleared) when the VM
// cannot make the string.
jstring toJavaString(JNIEnv* env, std::string_view text);

// A null reference reads as "".
std::string fromJavaString(JNIEnv* env, jstring text);

} // namespace pw::platform
