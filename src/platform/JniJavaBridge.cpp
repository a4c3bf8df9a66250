/*
 * Turns a class name, method name, signature and argument list into a static JNI call. Each call
 * gets the thread's environment, clears a stale exception, resolves the method through two caches,
 * checks the arguments against the parsed signature, converts them inside a local frame and then
 * invokes Java. The mutex covers the lookups but not the Java call itself. A Java exception from
 * the called method is cleared here and reaches the caller only as false.
 */
#include "platform/JniJavaBridge.h"

#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "platform/JniStrings.h"

namespace pw::platform {
namespace {

constexpr jint kJniVersion = JNI_VERSION_1_6;

// A thread we attached must be detached before it ends, or the VM keeps a
// dead thread on its books (and on a phone aborts at the thread's exit).
struct ThreadAttachment {
    JavaVM* vm = nullptr;
    ~ThreadAttachment()
    {
        if (vm) vm->DetachCurrentThread();
    }
};
// Filled in only when getEnvForThread did the attaching. A thread the VM already knew keeps a null
// vm and is not detached here, since its attachment belongs to someone else.
thread_local ThreadAttachment t_attachment;

// A writable array because some JNI headers declare the name in JavaVMAttachArgs as char*, to
// which a string literal does not convert.
char g_attachedThreadName[] = "pw native";

// Serves as the cache key as well as log text. The signature is part of it so that overloads stay
// apart: class "a/B", method "f" and "(I)V" give "a/B.f(I)V".
std::string describe(const char* className, const char* methodName, const char* signature)
{
    return std::string(className) + "." + methodName + signature;
}

} // namespace

JniJavaBridge::JniJavaBridge(JavaVM* vm) : _vm(vm) {}

JniJavaBridge::~JniJavaBridge()
{
    // Global references can only be released through an environment, so the destroying thread is
    // attached if it has to be; without one they are left alone.
    JNIEnv* env = getEnvForThread(_vm);
    if (!env) return;
    for (auto& [name, cls] : _classes) {
        // A missing class is stored as null and has nothing to release. Cached methods borrow
        // these same references, so this is the one place that frees them.
        if (cls) env->DeleteGlobalRef(cls);
    }
}

JNIEnv* JniJavaBridge::getEnvForThread(JavaVM* vm)
{
    if (!vm) return nullptr;
    void* env = nullptr;
    const jint status = vm->GetEnv(&env, kJniVersion);
    if (status == JNI_OK) return static_cast<JNIEnv*>(env);
    // Only a detached thread goes on to be attached; any other status means attaching would not
    // help.
    if (status != JNI_EDETACHED) {
        logWarning("Java bridge: the VM does not offer JNI 1.6 (GetEnv " + std::to_string(status) + ")");
        return nullptr;
    }
    JavaVMAttachArgs attachArgs{kJniVersion, g_attachedThreadName, nullptr};
    JNIEnv* attached = nullptr;
#if defined(__ANDROID__)
    // Android's jni.h declares this parameter as JNIEnv**, the desktop headers as void**, hence
    // the two forms.
    const jint result = vm->AttachCurrentThread(&attached, &attachArgs);
#else
    const jint result = vm->AttachCurrentThread(reinterpret_cast<void**>(&attached), &attachArgs);
#endif
    if (result != JNI_OK || !attached) {
        logWarning("Java bridge: could not attach a thread to the VM (" + std::to_string(result) + ")");
        return nullptr;
    }
    // Set only after a successful attach, so the thread is detached at its end. Later calls on
    // this thread take the JNI_OK path above.
    t_attachment.vm = vm;
    return attached;
}

// Fills the class cache early, so later lookups from other threads reuse the global reference
// without calling FindClass. A failure is cached too: that name is not tried again by this bridge.
bool JniJavaBridge::preloadClass(JNIEnv* env, const char* className)
{
    std::lock_guard<std::recursive_mutex> lock(_mutex);
    return findClass(env, className) != nullptr;
}

// The caller must hold _mutex, as preloadClass and findMethod do.
jclass JniJavaBridge::findClass(JNIEnv* env, const std::string& className)
{
    auto it = _classes.find(className);
    if (it != _classes.end()) return it->second;
    jclass global = nullptr;
    jclass local = env->FindClass(className.c_str());
    if (env->ExceptionCheck()) {
        env->ExceptionClear();
        local = nullptr;
    }
    if (local) {
        // A local reference is good only on this thread and for a limited time, so the cache needs
        // a global one.
        global = static_cast<jclass>(env->NewGlobalRef(local));
        env->DeleteLocalRef(local);
    }
    if (!global) logWarning("Java bridge: class " + className + " not found; its methods are skipped");
    _classes.emplace(className, global);
    return global;
}

const JniJavaBridge::Method* JniJavaBridge::findMethod(JNIEnv* env, const char* className, const char* methodName,
                                                       const char* signature)
{
    std::lock_guard<std::recursive_mutex> lock(_mutex);
    const std::string key = describe(className, methodName, signature);
    auto it = _methods.find(key);
    if (it == _methods.end()) {
        Method method;
        method.owner = findClass(env, className);
        method.signature = JavaSignature::parse(signature);
        // The owner is tested first, so a missing class is reported by findClass alone. A
        // signature such as "(J)V" does not parse, and the method is kept with a null id.
        if (method.owner && !method.signature.isValid()) {
            logWarning("Java bridge: " + key + " has a signature the bridge cannot pass; skipped");
        } else if (method.owner) {
            method.id = env->GetStaticMethodID(method.owner, methodName, signature);
            // A missing method leaves NoSuchMethodError pending; every later
            // JNI call would be undefined until it is cleared.
            if (env->ExceptionCheck()) {
                env->ExceptionClear();
                method.id = nullptr;
            }
            if (!method.id) logWarning("Java bridge: static method " + key + " not found; skipped");
        }
        it = _methods.emplace(key, std::move(method)).first;
    }
    // The pointer stays good after the lock is released: stored entries are neither changed nor
    // erased, and an unordered_map does not move its elements when it grows.
    return it->second.id ? &it->second : nullptr;
}

bool JniJavaBridge::hasStaticMethod(const char* className, const char* methodName, const char* signature)
{
    JNIEnv* env = getEnvForThread(_vm);
    if (!env) return false;
    if (env->ExceptionCheck()) env->ExceptionClear();
    return findMethod(env, className, methodName, signature) != nullptr;
}

bool JniJavaBridge::callStaticVoidMethod(const char* className, const char* methodName, const char* signature,
                                         std::span<const JavaArg> args)
{
    bool unused = false;
    return call(JavaType::Void, className, methodName, signature, args, unused);
}

bool JniJavaBridge::callStaticBooleanMethod(const char* className, const char* methodName, const char* signature,
                                            std::span<const JavaArg> args)
{
    bool result = false;
    // False can mean skipped, threw or a real false from Java; the caller cannot tell them apart.
    return call(JavaType::Boolean, className, methodName, signature, args, result) && result;
}

bool JniJavaBridge::call(JavaType returnType, const char* className, const char* methodName, const char* signature,
                         std::span<const JavaArg> args, bool& result)
{
    JNIEnv* env = getEnvForThread(_vm);
    if (!env) return false;
    if (env->ExceptionCheck()) {
        logWarning("Java bridge: a Java exception was still pending before " + describe(className, methodName, signature) +
                   "; cleared");
        env->ExceptionClear();
    }
    const Method* method = findMethod(env, className, methodName, signature);
    if (!method) return false;
    // The return type counts as well, because JNI needs the call function that matches it: a "()Z"
    // method asked for through callStaticVoidMethod is refused here.
    if (method->signature.getReturnType() != returnType || !method->signature.accepts(args)) {
        logWarning("Java bridge: the call does not fit " + describe(className, methodName, signature) + "; skipped");
        return false;
    }

    // The strings made for the call go with this frame; on a thread we
    // attached nothing else would ever free them.
    if (env->PushLocalFrame(static_cast<jint>(args.size()) + 1) != JNI_OK) {
        env->ExceptionClear();
        logWarning("Java bridge: no room for the arguments of " + describe(className, methodName, signature));
        return false;
    }
    std::vector<jvalue> values(args.size());
    for (std::size_t i = 0; i < args.size(); ++i) {
        switch (args[i].type) {
        case JavaType::Int: values[i].i = args[i].intValue; break;
        case JavaType::Boolean: values[i].z = args[i].boolValue ? JNI_TRUE : JNI_FALSE; break;
        case JavaType::String:
            values[i].l = toJavaString(env, args[i].text);
            // Every exit after the push has to pop the frame, this early one included.
            if (!values[i].l) {
                env->PopLocalFrame(nullptr);
                return false;
            }
            break;
        case JavaType::Void: break; // never a parameter: the signature check refused it
        }
    }

    jboolean answer = JNI_FALSE;
    if (returnType == JavaType::Boolean) {
        answer = env->CallStaticBooleanMethodA(method->owner, method->id, values.data());
    } else {
        env->CallStaticVoidMethodA(method->owner, method->id, values.data());
    }
    // Remembered before the exception is cleared, because after a throw the returned value means
    // nothing and must not reach `result`.
    const bool threw = env->ExceptionCheck();
    if (threw) {
        env->ExceptionClear();
        logWarning("Java bridge: " + describe(className, methodName, signature) + " threw; ignored");
    }
    env->PopLocalFrame(nullptr);
    if (threw) return false;
    result = answer != JNI_FALSE;
    return true;
}

} // namespace pw::platform
