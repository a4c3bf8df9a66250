// One Java VM for the whole test process (a process can hold only one),
// started on first use with the tests' stand-in JavaInterface class on its
// class path and JNI checking on. Everything the VM prints is kept, so that a
// test fails on any JNI misuse the VM reports.
#pragma once

#include <jni.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace pw::test {

// Null (and the reason in the failure message) when the VM cannot start.
JavaVM* getTestJavaVM(std::string& failure);

// The VM looks native methods up only in libraries it loaded itself, not in
// the test executable, so at start the callbacks are found as a phone's VM
// finds them, by their exported names (dlsym), and bound to the stand-in
// class's declarations. "" when all of them were; else what was missing.
std::string getNativesBindingFailure();

// What the VM has printed since the last call, which clears it.
std::string takeJavaVmOutput();

// The calls the stand-in Java side has recorded since the last take, as the
// UTF-16 text Java holds (read without our own string conversion).
std::vector<std::u16string> takeJavaCalls(JNIEnv* env);

// Calls a static method of the stand-in class with the test's own JNI code;
// the test fails if it is missing or throws.
void callJavaStatic(JNIEnv* env, const char* name, const char* signature, jvalue* args = nullptr);

// Each test gets the main thread's environment, the JNI bridge as the current
// one and a clean record; afterwards no Java exception may be pending and the
// VM must not have complained.
class JniTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    JavaVM* vm = nullptr;
    JNIEnv* env = nullptr;
};

} // namespace pw::test
