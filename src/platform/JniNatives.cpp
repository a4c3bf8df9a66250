/*
 * Binds the native methods of the Java interface class to the C functions below, which turn JNI
 * arguments into C++ values and pass them to JavaHelper. That conversion happens on the calling
 * Java thread; JavaHelper then queues the callback for the main thread. Binding goes through a
 * table of names, signatures and function addresses that has to agree with both the Java class and
 * the functions here. On Android, loading the library creates the JNI bridge, resolves the
 * interface class, installs the bridge and then binds the natives.
 */
#include "platform/JniNatives.h"

#include <iterator>
#include <string>
#include <memory>

#include "engine/base/Log.h"
#include "platform/JavaHelper.h"
#include "platform/JniJavaBridge.h"
#include "platform/JniStrings.h"

namespace pw::platform {
namespace {

// JNI's boolean is a byte; anything but 0 is true.
bool isTrue(jboolean value) { return value != JNI_FALSE; }

// RegisterNatives wants a void*, and this cast erases the function's type. The compiler therefore
// cannot notice a table row whose signature string disagrees with the function's parameters.
template <typename Function>
void* nativePointer(Function* function)
{
    return reinterpret_cast<void*>(function);
}

} // namespace

// True only when the whole table was accepted. `env` must belong to the calling thread, and on a
// phone that thread must have come from Java, or FindClass does not see the app's class.
bool registerJavaInterfaceNatives(JNIEnv* env)
{
    // The name and signature strings are what RegisterNatives wants, not ours
    // to change: they must be exactly those the Java class declares.
    const JNINativeMethod methods[] = {
        {const_cast<char*>("onAdShow"), const_cast<char*>("()V"),
         nativePointer(&Java_com_tarnix_palewayfare_JavaInterface_onAdShow)},
        {const_cast<char*>("onAdDismiss"), const_cast<char*>("()V"),
         nativePointer(&Java_com_tarnix_palewayfare_JavaInterface_onAdDismiss)},
        {const_cast<char*>("loginCallback"), const_cast<char*>("(ZLjava/lang/String;)V"),
         nativePointer(&Java_com_tarnix_palewayfare_JavaInterface_loginCallback)},
        {const_cast<char*>("uploadCallback"), const_cast<char*>("(Z)V"),
         nativePointer(&Java_com_tarnix_palewayfare_JavaInterface_uploadCallback)},
        {const_cast<char*>("downloadCallback"), const_cast<char*>("(ZLjava/lang/String;)V"),
         nativePointer(&Java_com_tarnix_palewayfare_JavaInterface_downloadCallback)},
        {const_cast<char*>("shareDownloadCallback"), const_cast<char*>("(Z)V"),
         nativePointer(&Java_com_tarnix_palewayfare_JavaInterface_shareDownloadCallback)},
        {const_cast<char*>("resultforLBoardFriends"), const_cast<char*>("(Ljava/lang/String;)V"),
         nativePointer(&Java_com_tarnix_palewayfare_JavaInterface_resultforLBoardFriends)},
        {const_cast<char*>("resultforLBoardLocation"), const_cast<char*>("(Ljava/lang/String;)V"),
         nativePointer(&Java_com_tarnix_palewayfare_JavaInterface_resultforLBoardLocation)},
        {const_cast<char*>("resultforLBoardWorld"), const_cast<char*>("(Ljava/lang/String;)V"),
         nativePointer(&Java_com_tarnix_palewayfare_JavaInterface_resultforLBoardWorld)},
        {const_cast<char*>("YMWatchVideoCallback"), const_cast<char*>("(Z)V"),
         nativePointer(&Java_com_tarnix_palewayfare_JavaInterface_YMWatchVideoCallback)},
        {const_cast<char*>("onShowEnergyAD"), const_cast<char*>("(Z)V"),
         nativePointer(&Java_com_tarnix_palewayfare_JavaInterface_onShowEnergyAD)},
        {const_cast<char*>("showExitDialogCallback"), const_cast<char*>("(Z)V"),
         nativePointer(&Java_com_tarnix_palewayfare_JavaInterface_showExitDialogCallback)},
    };
    // FindClass must not be called while an exception is pending.
    if (env->ExceptionCheck()) env->ExceptionClear();
    jclass cls = env->FindClass(JavaHelper::kJavaClass);
    // ExceptionClear does nothing when no exception is pending, so both signs of failure can share
    // this branch.
    if (env->ExceptionCheck() || !cls) {
        env->ExceptionClear();
        logWarning(std::string("Java bridge: class ") + JavaHelper::kJavaClass + " not found; no callbacks bound");
        return false;
    }
    // A row that matches no native method of the class makes the call fail with NoSuchMethodError,
    // so a callback renamed on one side only is caught here.
    const jint result = env->RegisterNatives(cls, methods, static_cast<jint>(std::size(methods)));
    const bool threw = env->ExceptionCheck();
    // Left pending, the error would make the next JNI calls undefined and surface in Java later.
    if (threw) env->ExceptionClear();
    env->DeleteLocalRef(cls);
    if (result != JNI_OK || threw) {
        logWarning(std::string("Java bridge: ") + JavaHelper::kJavaClass +
                   " does not declare every callback as expected; callbacks not bound");
        return false;
    }
    return true;
}

} // namespace pw::platform

using pw::platform::fromJavaString;
using pw::platform::isTrue;
using pw::platform::JavaHelper;

extern "C" {

// These names follow JNI's Java_package_class_method pattern, and extern "C" keeps them unmangled,
// so the VM can also find them by symbol. Renaming the Java package, class or method means
// renaming them too.
JNIEXPORT void JNICALL Java_com_tarnix_palewayfare_JavaInterface_onAdShow(JNIEnv*, jclass)
{
    JavaHelper::onAdShow();
}

JNIEXPORT void JNICALL Java_com_tarnix_palewayfare_JavaInterface_onAdDismiss(JNIEnv*, jclass)
{
    JavaHelper::onAdDismiss();
}

// The jstring is a local reference that ends when this function returns, so its text is copied out
// here and not on the main thread.
JNIEXPORT void JNICALL Java_com_tarnix_palewayfare_JavaInterface_loginCallback(JNIEnv* env, jclass, jboolean ok,
                                                                               jstring answer)
{
    JavaHelper::loginCallback(isTrue(ok), fromJavaString(env, answer));
}

// The flag passes through isTrue, so a byte of 2 counts as true just as 1 does.
JNIEXPORT void JNICALL Java_com_tarnix_palewayfare_JavaInterface_uploadCallback(JNIEnv*, jclass, jboolean ok)
{
    JavaHelper::uploadCallback(isTrue(ok));
}

// The parameters after the class mirror "(ZLjava/lang/String;)V" in the table: Z is the jboolean,
// the String the jstring. Change one and the other must follow.
JNIEXPORT void JNICALL Java_com_tarnix_palewayfare_JavaInterface_downloadCallback(JNIEnv* env, jclass, jboolean ok,
                                                                                  jstring text)
{
    JavaHelper::downloadCallback(isTrue(ok), fromJavaString(env, text));
}

JNIEXPORT void JNICALL Java_com_tarnix_palewayfare_JavaInterface_shareDownloadCallback(JNIEnv*, jclass, jboolean ok)
{
    JavaHelper::shareDownloadCallback(isTrue(ok));
}

// The three board callbacks share one signature, so neither the compiler nor the VM would notice
// two of them swapped; name and address in each table row must be for the same board.
JNIEXPORT void JNICALL Java_com_tarnix_palewayfare_JavaInterface_resultforLBoardFriends(JNIEnv* env, jclass,
                                                                                        jstring board)
{
    JavaHelper::resultforLBoardFriends(fromJavaString(env, board));
}

JNIEXPORT void JNICALL Java_com_tarnix_palewayfare_JavaInterface_resultforLBoardLocation(JNIEnv* env, jclass,
                                                                                         jstring board)
{
    JavaHelper::resultforLBoardLocation(fromJavaString(env, board));
}

JNIEXPORT void JNICALL Java_com_tarnix_palewayfare_JavaInterface_resultforLBoardWorld(JNIEnv* env, jclass,
                                                                                      jstring board)
{
    JavaHelper::resultforLBoardWorld(fromJavaString(env, board));
}

JNIEXPORT void JNICALL Java_com_tarnix_palewayfare_JavaInterface_YMWatchVideoCallback(JNIEnv*, jclass, jboolean ok)
{
    JavaHelper::YMWatchVideoCallback(isTrue(ok));
}

JNIEXPORT void JNICALL Java_com_tarnix_palewayfare_JavaInterface_onShowEnergyAD(JNIEnv*, jclass, jboolean ok)
{
    JavaHelper::onShowEnergyAD(isTrue(ok));
}

// The player's answer is only queued here, so the Java thread does not wait for the game to act on
// it.
JNIEXPORT void JNICALL Java_com_tarnix_palewayfare_JavaInterface_showExitDialogCallback(JNIEnv*, jclass, jboolean ok)
{
    JavaHelper::showExitDialogCallback(isTrue(ok));
}

#if defined(__ANDROID__)
// On a phone the Java side loads the game's library before the engine starts:
// this is where the game learns of the VM. It runs on a Java thread, whose
// class loader sees the app's classes, so the interface class is resolved now.
JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*)
{
    // The loading thread is already known to the VM, so this finds its environment without
    // attaching anything.
    JNIEnv* env = pw::platform::JniJavaBridge::getEnvForThread(vm);
    // JNI_ERR is not a version the VM accepts, so the library's load fails.
    if (!env) return JNI_ERR;
    auto bridge = std::make_unique<pw::platform::JniJavaBridge>(vm);
    // The result is not needed: a missing class is logged and remembered, and later calls to it
    // are skipped.
    bridge->preloadClass(env, JavaHelper::kJavaClass);
    // Installed before the natives are bound, so a callback that leads to a call into Java finds
    // the JNI bridge and not the desktop one.
    JavaHelper::setBridge(std::move(bridge));
    // A failed binding is logged but does not stop the load.
    pw::platform::registerJavaInterfaceNatives(env);
    // Tells the VM which JNI version the library needs; it is the same one the bridge asks GetEnv
    // for.
    return JNI_VERSION_1_6;
}
#endif

} // extern "C"
