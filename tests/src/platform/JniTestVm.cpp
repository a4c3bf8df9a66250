/*
 * Runs the Java side of the bridge tests inside the test process. The first call that reaches
 * testVm() starts the VM and binds the exported callbacks; both outcomes stay in that one object,
 * so later calls only read them. JniTest::SetUp installs a bridge on that VM and empties the two
 * records, Java calls and VM output. TearDown detaches bridge and listener, runs the main loop
 * once more and then searches what the VM printed during the test.
 */
#include "src/platform/JniTestVm.h"

#include <dlfcn.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/core/Director.h"
#include "platform/JavaHelper.h"
#include "platform/JniJavaBridge.h"

namespace pw::test {
namespace {

const char* const kTestClass = "com/tarnix/palewayfare/JavaInterface";

std::mutex g_outputMutex;
std::string g_output;

// The VM's printing hook: VM threads may print, so it is guarded. Also shown
// on stderr, where a failing test's log has it. The VM hands over printf
// formats of its own, hence the format attribute.
extern "C" __attribute__((format(printf, 2, 0))) jint JNICALL collectVmOutput(FILE* stream, const char* format, va_list args)
{
    char buffer[2048];
    va_list copy;
    // vsnprintf uses up the list it reads, so it gets a copy and args stays intact for the
    // vfprintf below.
    va_copy(copy, args);
    const int length = std::vsnprintf(buffer, sizeof buffer, format, copy);
    va_end(copy);
    if (length > 0) {
        std::lock_guard<std::mutex> lock(g_outputMutex);
        // The length returned is what the whole text needs, not what was stored: a 3000-character
        // message gives 3000 while the buffer holds 2047, hence the min. Only this kept copy is
        // cut; stderr gets all of it.
        g_output.append(buffer, std::min<std::size_t>(static_cast<std::size_t>(length), sizeof buffer - 1));
    }
    return std::vfprintf(stream ? stream : stderr, format, args);
}

// Written from the Java class's declarations, not taken from the game's code.
struct NativeCallback {
    const char* name;
    const char* signature;
};
// In a signature Z is a boolean, so (ZLjava/lang/String;)V takes a boolean, then a string, and
// returns nothing.
const NativeCallback kNativeCallbacks[] = {
    {"onAdShow", "()V"},
    {"onAdDismiss", "()V"},
    {"loginCallback", "(ZLjava/lang/String;)V"},
    {"uploadCallback", "(Z)V"},
    {"downloadCallback", "(ZLjava/lang/String;)V"},
    {"shareDownloadCallback", "(Z)V"},
    {"resultforLBoardFriends", "(Ljava/lang/String;)V"},
    {"resultforLBoardLocation", "(Ljava/lang/String;)V"},
    {"resultforLBoardWorld", "(Ljava/lang/String;)V"},
    {"YMWatchVideoCallback", "(Z)V"},
    {"onShowEnergyAD", "(Z)V"},
    {"showExitDialogCallback", "(Z)V"},
};

// All or nothing: a single absent symbol ends it before RegisterNatives, but only after the loop
// has gathered every missing name for the message.
std::string bindNativesByExportedName(JNIEnv* env)
{
    std::vector<JNINativeMethod> methods;
    std::string missing;
    for (const NativeCallback& callback : kNativeCallbacks) {
        // JNI exports a method as Java_, the class path with underscores for slashes, then the
        // method name. An underscore within a name would have to be written _1; none of these has
        // one.
        const std::string symbol = std::string("Java_com_tarnix_palewayfare_JavaInterface_") + callback.name;
        void* function = dlsym(RTLD_DEFAULT, symbol.c_str());
        if (!function) {
            missing += " " + symbol;
            continue;
        }
        methods.push_back({const_cast<char*>(callback.name), const_cast<char*>(callback.signature), function});
    }
    if (!missing.empty()) return "not exported:" + missing;
    jclass cls = env->FindClass(kTestClass);
    if (!cls) {
        env->ExceptionClear();
        return "the stand-in class is not on the class path";
    }
    const jint result = env->RegisterNatives(cls, methods.data(), static_cast<jint>(methods.size()));
    // Read before ExceptionDescribe, which clears the pending exception as it prints it.
    const bool threw = env->ExceptionCheck();
    if (threw) env->ExceptionDescribe();
    env->DeleteLocalRef(cls);
    if (result != JNI_OK || threw) return "RegisterNatives refused the exported callbacks";
    return {};
}

struct TestVm {
    JavaVM* vm = nullptr;
    std::string failure;
    std::string nativesFailure;

    TestVm()
    {
        std::string classPath = std::string("-Djava.class.path=") + PW_TEST_JAVA_CLASS_PATH;
        char checkJni[] = "-Xcheck:jni";
        char reduceSignals[] = "-Xrs"; // leave SIGINT and SIGTERM to the test runner
        char printHook[] = "vfprintf";
        JavaVMOption options[4] = {};
        options[0].optionString = classPath.data();
        options[1].optionString = checkJni;
        options[2].optionString = reduceSignals;
        options[3].optionString = printHook;
        options[3].extraInfo = reinterpret_cast<void*>(&collectVmOutput);
        JavaVMInitArgs initArgs{};
        initArgs.version = JNI_VERSION_1_6;
        initArgs.nOptions = 4;
        initArgs.options = options;
        // An option the VM does not know makes creation fail instead of being skipped, so no test
        // runs without the JNI checks.
        initArgs.ignoreUnrecognized = JNI_FALSE;
        JNIEnv* env = nullptr;
        // This also attaches the calling thread, and GetEnv in SetUp gives JNI_OK only on an
        // attached thread, so the first use must come from the thread that runs the tests.
        const jint result = JNI_CreateJavaVM(&vm, reinterpret_cast<void**>(&env), &initArgs);
        if (result != JNI_OK) {
            failure = "JNI_CreateJavaVM failed with " + std::to_string(result);
            // Copied so that getNativesBindingFailure() does not return "" for a VM that never
            // started.
            nativesFailure = failure;
            vm = nullptr;
            return;
        }
        nativesFailure = bindNativesByExportedName(env);
    }
};

TestVm& testVm()
{
    // Never destroyed: a VM cannot be started again in the same process, and
    // tearing it down at exit would race its own threads.
    static TestVm* instance = new TestVm();
    return *instance;
}

} // namespace

JavaVM* getTestJavaVM(std::string& failure)
{
    failure = testVm().failure;
    return testVm().vm;
}

std::string getNativesBindingFailure() { return testVm().nativesFailure; }

std::string takeJavaVmOutput()
{
    std::lock_guard<std::mutex> lock(g_outputMutex);
    std::string taken;
    // Emptied under the same lock that reads it, so text printed meanwhile is neither lost nor
    // returned twice.
    taken.swap(g_output);
    return taken;
}

std::vector<std::u16string> takeJavaCalls(JNIEnv* env)
{
    std::vector<std::u16string> calls;
    jclass cls = env->FindClass(kTestClass);
    if (!cls) {
        env->ExceptionClear();
        ADD_FAILURE() << "the stand-in class is not on the class path";
        return calls;
    }
    jmethodID take = env->GetStaticMethodID(cls, "takeCalls", "()[Ljava/lang/String;");
    auto array = static_cast<jobjectArray>(env->CallStaticObjectMethod(cls, take));
    if (env->ExceptionCheck() || !array) {
        env->ExceptionClear();
        ADD_FAILURE() << "takeCalls failed";
        return calls;
    }
    const jsize count = env->GetArrayLength(array);
    for (jsize i = 0; i < count; ++i) {
        auto text = static_cast<jstring>(env->GetObjectArrayElement(array, i));
        // Lengths count UTF-16 units: a character beyond the 16-bit range takes 2. GetStringRegion
        // copies that many, embedded NULs included.
        std::u16string units(static_cast<std::size_t>(env->GetStringLength(text)), u'\0');
        env->GetStringRegion(text, 0, static_cast<jsize>(units.size()), reinterpret_cast<jchar*>(units.data()));
        calls.push_back(std::move(units));
        // This thread does not return to Java, which would free local references, so each one is
        // released as the loop goes.
        env->DeleteLocalRef(text);
    }
    env->DeleteLocalRef(array);
    env->DeleteLocalRef(cls);
    return calls;
}

void callJavaStatic(JNIEnv* env, const char* name, const char* signature, jvalue* args)
{
    jclass cls = env->FindClass(kTestClass);
    ASSERT_TRUE(cls) << "the stand-in class is not on the class path";
    jmethodID method = env->GetStaticMethodID(cls, name, signature);
    // A failed lookup leaves NoSuchMethodError pending; uncleared, it would make TearDown report a
    // second failure.
    if (env->ExceptionCheck()) env->ExceptionClear();
    ASSERT_TRUE(method) << name << signature;
    env->CallStaticVoidMethodA(cls, method, args);
    const bool threw = env->ExceptionCheck();
    if (threw) env->ExceptionDescribe();
    env->DeleteLocalRef(cls);
    EXPECT_FALSE(threw) << name << " threw";
}

void JniTest::SetUp()
{
    std::string failure;
    vm = getTestJavaVM(failure);
    ASSERT_NE(vm, nullptr) << failure;
    ASSERT_EQ(vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6), JNI_OK);
    pw::Director::getInstance()->reset();
    pw::platform::JavaHelper::setBridge(std::make_unique<pw::platform::JniJavaBridge>(vm));
    // Both results are dropped: calls left by an earlier test, or warnings printed while the VM
    // started, would otherwise count against this one.
    takeJavaCalls(env);
    takeJavaVmOutput();
}

void JniTest::TearDown()
{
    // Still null when SetUp stopped early; there is then nothing to undo.
    if (!env) return;
    EXPECT_FALSE(env->ExceptionCheck()) << "a Java exception was left pending";
    env->ExceptionClear();
    pw::platform::JavaHelper::setBridge(nullptr);
    // Cleared before the main loop runs what is still queued, because a listener local to the test
    // body is already destroyed by now.
    pw::platform::JavaHelper::setCallbackListener(nullptr);
    pw::Director::getInstance()->mainLoop();
    pw::Director::getInstance()->reset();
    const std::string output = takeJavaVmOutput();
    EXPECT_EQ(output.find("WARNING"), std::string::npos) << output;
    EXPECT_EQ(output.find("FATAL"), std::string::npos) << output;
}

} // namespace pw::test
