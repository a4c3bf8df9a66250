// The Java bridge over JNI: on a phone it reaches the app's Java side; in the
// tests it reaches a VM the test starts. Classes and methods are looked up
// once and kept (a missing one is remembered, and logged once, as missing).
// Any thread may call; a thread the VM does not know is attached on its first
// call and detached again when it ends.
#pragma once

#include <jni.h>

#include <mutex>
#include <string>
#include <unordered_map>

#include "platform/JavaBridge.h"
#include "platform/JavaSignature.h"

namespace pw::platform {

class JniJavaBridge final : public JavaBridge {
public:
    explicit JniJavaBridge(JavaVM* vm);
    ~JniJavaBridge() override;
    JniJavaBridge(const JniJavaBridge&) = delete;
    JniJavaBridge& operator=(const JniJavaBridge&) = delete;

    const char* getName() const override { return "jni"; }
    bool hasStaticMethod(const char* className, const char* methodName, const char* signature) override;
    bool callStaticVoidMethod(const char* className, const char* methodName, const char* signature,
                              std::span<const JavaArg> args) override;
    bool callStaticBooleanMethod(const char* className, const char* methodName, const char* signature,
                                 std::span<const JavaArg> args) override;

    // Looks a class up now with this environment's class loader. On a phone
    // only a thread that came from Java sees the app's classes, so the library's
    // load resolves the interface class before native threads need it.
    bool preloadClass(JNIEnv* env, const char* className);

    JavaVM* getJavaVM() const { return _vm; }

    // The calling thread's environment, attaching the thread if needed; null
    // when the VM refuses.
    static JNIEnv* getEnvForThread(JavaVM* vm);

private:
    struct Method {
        jclass owner = nullptr; // global reference, kept in _classes
        jmethodID id = nullptr;
        JavaSignature signature;
    };

    // Null when the class is missing; the pending Java exception is cleared.
    jclass findClass(JNIEnv* env, const std::string& className);
    // Null when the class or method is missing or the signature cannot be passed.
    const Method* findMethod(JNIEnv* env, const char* className, const char* methodName, const char* signature);
    // Shared by both call kinds: checks, converts the arguments, calls, and
    // clears a Java exception. `result` is only written for a boolean method.
    bool call(JavaType returnType, const char* className, const char* methodName, const char* signature,
              std::span<const JavaArg> args, bool& result);

    JavaVM* _vm;
    // Recursive: a lookup may run a class initialiser that calls back into us.
    std::recursive_mutex _mutex; // guards the two lookup tables
    std::unordered_map<std::string, jclass> _classes;  // global references; null = missing
    std::unordered_map<std::string, Method> _methods;  // key class.name+signature; id null = missing
};

} // namespace pw::platform
