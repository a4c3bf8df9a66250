// The native callbacks of the Java interface class. The Java side finds them
// by their exported names, or they are registered at the library's load. Each
// only copies its arguments into our own types and hands them to JavaHelper,
// which moves them onto the main thread.
#pragma once

#include <jni.h>

namespace pw::platform {

// Binds every callback to the interface class of this environment's class
// loader. False (with the Java exception cleared) when the class is missing or
// does not declare one of them with the expected signature.
bool registerJavaInterfaceNatives(JNIEnv* env);

} // namespace pw::platform

extern "C" {
JNIEXPORT void JNICALL Java_com_tarnix_palewayfare_JavaInterface_onAdShow(JNIEnv* env, jclass cls);
JNIEXPORT void JNICALL Java_com_tarnix_palewayfare_JavaInterface_onAdDismiss(JNIEnv* env, jclass cls);
JNIEXPORT void JNICALL Java_com_tarnix_palewayfare_JavaInterface_loginCallback(JNIEnv* env, jclass cls, jboolean ok,
                                                                               jstring answer);
JNIEXPORT void JNICALL Java_com_tarnix_palewayfare_JavaInterface_uploadCallback(JNIEnv* env, jclass cls, jboolean ok);
JNIEXPORT void JNICALL Java_com_tarnix_palewayfare_JavaInterface_downloadCallback(JNIEnv* env, jclass cls, jboolean ok,
                                                                                  jstring text);
JNIEXPORT void JNICALL Java_com_tarnix_palewayfare_JavaInterface_shareDownloadCallback(JNIEnv* env, jclass cls,
                                                                                       jboolean ok);
JNIEXPORT void JNICALL Java_com_tarnix_palewayfare_JavaInterface_resultforLBoardFriends(JNIEnv* env, jclass cls,
                                                                                        jstring board);
JNIEXPORT void JNICALL Java_com_tarnix_palewayfare_JavaInterface_resultforLBoardLocation(JNIEnv* env, jclass cls,
                                                                                         jstring board);
JNIEXPORT void JNICALL Java_com_tarnix_palewayfare_JavaInterface_resultforLBoardWorld(JNIEnv* env, jclass cls,
                                                                                      jstring board);
JNIEXPORT void JNICALL Java_com_tarnix_palewayfare_JavaInterface_YMWatchVideoCallback(JNIEnv* env, jclass cls,
                                                                                      jboolean ok);
JNIEXPORT void JNICALL Java_com_tarnix_palewayfare_JavaInterface_onShowEnergyAD(JNIEnv* env, jclass cls, jboolean ok);
JNIEXPORT void JNICALL Java_com_tarnix_palewayfare_JavaInterface_showExitDialogCallback(JNIEnv* env, jclass cls,
                                                                                        jboolean ok);
}
