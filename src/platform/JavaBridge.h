// The one seam between the game and the app's Java side: static Java methods
// found by class, name and signature. The JNI back end reaches a real Java VM;
// the desktop back end stands in where there is no Java side at all.
//
// A method that cannot be found (or whose arguments do not fit its signature)
// is skipped: nothing happens and a boolean result reads false.
#pragma once

#include <span>
#include <string_view>

namespace pw::platform {

// The Java types that cross the bridge. Strings are UTF-8 on our side.
enum class JavaType { Void, Boolean, Int, String };

// One argument of a Java call; a string only has to live for the call.
struct JavaArg {
    JavaType type = JavaType::Int;
    int intValue = 0;
    bool boolValue = false;
    std::string_view text;

    static JavaArg ofInt(int value) { return {JavaType::Int, value, false, {}}; }
    static JavaArg ofBool(bool value) { return {JavaType::Boolean, 0, value, {}}; }
    static JavaArg ofString(std::string_view value) { return {JavaType::String, 0, false, value}; }
};

class JavaBridge {
public:
    virtual ~JavaBridge() = default;

    // "jni" or "desktop"; for the log and for tests.
    virtual const char* getName() const = 0;

    // True when the class has a static method of that name and signature
    // (e.g. "(Ljava/lang/String;I)V").
    virtual bool hasStaticMethod(const char* className, const char* methodName, const char* signature) = 0;

    // Calls a static method returning void. True when the call was made and
    // returned normally; false when it was skipped or the Java side threw.
    virtual bool callStaticVoidMethod(const char* className, const char* methodName, const char* signature,
                                      std::span<const JavaArg> args) = 0;

    // Calls a static method returning boolean; false when it was skipped or threw.
    virtual bool callStaticBooleanMethod(const char* className, const char* methodName, const char* signature,
                                         std::span<const JavaArg> args) = 0;
};

} // namespace pw::platform
