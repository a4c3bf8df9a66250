// The JNI bridge against a real Java VM: every call of the game reaches the
// Java side with its arguments intact, and whatever is missing or throws is
// skipped without a crash and without leaving a Java exception pending.
#include <climits>
#include <functional>
#include <thread>

#include "platform/JavaHelper.h"
#include "platform/JniJavaBridge.h"
#include "src/platform/JniTestVm.h"

using namespace pw::platform;
using pw::test::JniTest;
using pw::test::takeJavaCalls;

namespace {

// Calls go from the game's static helper through the JNI bridge into a Java class that logs them,
// and the tests compare that log with what was sent. Other tests call the bridge directly with a
// class, method and signature of their own, to reach lookups and failures the helper does not
// produce. Since a pending Java exception would upset later JNI calls, the tests also check that
// none is left behind. The last test repeats the trip from a thread the VM has not seen.
const char* const kClass = JavaHelper::kJavaClass;

} // namespace

TEST_F(JniTest, EveryCallReachesJavaWithItsArguments)
{
    // Checked first because the desktop bridge skips calls silently, which would leave only an
    // empty log to explain the failure.
    EXPECT_STREQ(JavaHelper::getBridge().getName(), "jni");
    JavaHelper::upload("user_data.dat");
    // A character beyond the 16-bit range, which modified UTF-8 would mangle.
    JavaHelper::upload("\xF0\x9D\x84\x9E \xE5\x85\x89.dat");
    JavaHelper::download();
    JavaHelper::putLBoard("palewayfare_leaderboard", 20301);
    // The extreme values show that an int crosses with all 32 bits and its sign.
    JavaHelper::putLBoard("palewayfare_leaderboard", INT_MIN);
    JavaHelper::queryForLBoardFriends("palewayfare_leaderboard", 1, 0);
    JavaHelper::queryForLBoardLocation("palewayfare_leaderboard", 7, -3);
    JavaHelper::queryForLBoardWorld("palewayfare_leaderboard", INT_MAX, 2);
    JavaHelper::achieve("pw.achievement.first_flip");
    JavaHelper::achieve(std::string("a\0b", 3)); // NUL crosses as a character, not an end
    JavaHelper::showAchievements();
    JavaHelper::startAdBuy();
    JavaHelper::showInterstitial();
    JavaHelper::showMoreApp();
    JavaHelper::shareDownload();
    JavaHelper::turnToDownloadPage();

    // The log is UTF-16, like Java's strings. The entry with the NUL needs an explicit length, 8
    // for "achieve " plus 3 for the argument, because a plain literal would end at the NUL.
    const std::vector<std::u16string> expected = {
        u"upload user_data.dat",
        u"upload \U0001D11E \u5149.dat",
        u"download",
        u"putLBoard palewayfare_leaderboard 20301",
        u"putLBoard palewayfare_leaderboard -2147483648",
        u"queryForLBoardFriends palewayfare_leaderboard 1 0",
        u"queryForLBoardLocation palewayfare_leaderboard 7 -3",
        u"queryForLBoardWorld palewayfare_leaderboard 2147483647 2",
        u"achieve pw.achievement.first_flip",
        std::u16string(u"achieve a\0b", 11),
        u"showAchievements",
        u"startAdBuy",
        u"showInterstitial",
        u"showMoreApp",
        u"shareDownload",
        u"turnToDownloadPage",
    };
    EXPECT_EQ(takeJavaCalls(env), expected);
}

TEST_F(JniTest, LoginReadsWhatJavaAnswers)
{
    jvalue starts{};
    starts.z = JNI_TRUE;
    pw::test::callJavaStatic(env, "setLoginStarts", "(Z)V", &starts);
    EXPECT_TRUE(JavaHelper::login());
    starts.z = JNI_FALSE;
    pw::test::callJavaStatic(env, "setLoginStarts", "(Z)V", &starts);
    EXPECT_FALSE(JavaHelper::login());
    // Both calls are in the log, so the second false is Java's answer and not a skipped call.
    EXPECT_EQ(takeJavaCalls(env), (std::vector<std::u16string>{u"login", u"login"}));
}

TEST_F(JniTest, WhatIsMissingOrThrowsIsSkippedAndLeavesNoException)
{
    struct Case {
        const char* what;
        const char* className;
        const char* method;
        const char* signature;
        // Selects which bridge function is called, not what the Java method returns. The two
        // mismatch rows set it against their signature on purpose.
        bool returnsBoolean;
        std::vector<JavaArg> args;
    };
    const JavaArg text = JavaArg::ofString("text");
    const Case cases[] = {
        {"no such class", "com/tarnix/palewayfare/NoSuchClass", "login", "()Z", true, {}},
        {"no such method", kClass, "noSuchMethod", "()Z", true, {}},
        {"other signature", kClass, "login", "(I)Z", true, {JavaArg::ofInt(1)}},
        {"not static", kClass, "notStatic", "()V", false, {}},
        {"type the bridge cannot pass", kClass, "takesLong", "(J)V", false, {}},
        {"arguments do not fit", kClass, "upload", "(Ljava/lang/String;)V", false, {JavaArg::ofInt(3)}},
        {"void called as boolean", kClass, "download", "()V", true, {}},
        {"boolean called as void", kClass, "login", "()Z", false, {}},
        {"boolean method throws", kClass, "failingCheck", "()Z", true, {}},
        {"void method throws", kClass, "failingCall", "(Ljava/lang/String;)V", false, {text}},
    };
    JavaBridge& bridge = JavaHelper::getBridge();
    for (const Case& c : cases) {
        for (int attempt = 0; attempt < 2; ++attempt) { // the second one takes the remembered lookup
            const bool result = c.returnsBoolean
                                    ? bridge.callStaticBooleanMethod(c.className, c.method, c.signature, c.args)
                                    : bridge.callStaticVoidMethod(c.className, c.method, c.signature, c.args);
            // A void call also reports whether it went through, so false is the right result for
            // every row.
            EXPECT_FALSE(result) << c.what;
            EXPECT_FALSE(env->ExceptionCheck()) << c.what;
            // Clears even after a failed check, so that one row's exception cannot disturb the
            // next.
            env->ExceptionClear();
        }
    }
    // Only the two that exist and fit ran; the bridge still works afterwards.
    JavaHelper::download();
    // Each throwing method appears twice because every row is tried twice. The other rows must be
    // stopped before any Java code runs.
    EXPECT_EQ(takeJavaCalls(env), (std::vector<std::u16string>{u"failingCheck", u"failingCheck", u"failingCall text",
                                                                u"failingCall text", u"download"}));

    EXPECT_TRUE(bridge.hasStaticMethod(kClass, "login", "()Z"));
    // A method is found by name and signature together, so an existing name with other parameters
    // counts as missing.
    EXPECT_FALSE(bridge.hasStaticMethod(kClass, "login", "(I)Z"));
    EXPECT_FALSE(bridge.hasStaticMethod(kClass, "noSuchMethod", "()V"));
    EXPECT_FALSE(bridge.hasStaticMethod("com/tarnix/palewayfare/NoSuchClass", "login", "()Z"));
    // A failed JNI class or method lookup raises a Java exception, so a query that merely answers
    // false has to clear it too.
    EXPECT_FALSE(env->ExceptionCheck());
}

TEST_F(JniTest, AnExceptionSomeoneLeftPendingDoesNotStopTheCall)
{
    jclass error = env->FindClass("java/lang/IllegalStateException");
    ASSERT_TRUE(error);
    // ThrowNew only marks the exception as pending and returns, so the next bridge call starts
    // with it still set.
    env->ThrowNew(error, "left over");
    env->DeleteLocalRef(error);
    JavaHelper::download();
    // The old exception is cleared for good, not put back after the call.
    EXPECT_FALSE(env->ExceptionCheck());
    EXPECT_EQ(takeJavaCalls(env), std::vector<std::u16string>{u"download"});
}

TEST_F(JniTest, AThreadTheVmDoesNotKnowIsAttachedForTheCallAndDetachedAfter)
{
    bool aliveDuringCall = false;
    // A JNIEnv belongs to one thread, so this one goes through the bridge and leaves the test's
    // env alone. Its second call shows that attaching works again after the first call has
    // detached.
    std::thread native([&aliveDuringCall] {
        JavaHelper::upload("from a native thread");
        const JavaArg name[] = {JavaArg::ofString("pw native")};
        aliveDuringCall =
            JavaHelper::getBridge().callStaticBooleanMethod(kClass, "isThreadAlive", "(Ljava/lang/String;)Z", name);
    });
    // The flag is captured by reference and written on the other thread, so it may be read only
    // after the join.
    native.join();
    EXPECT_TRUE(aliveDuringCall);
    EXPECT_EQ(takeJavaCalls(env), std::vector<std::u16string>{u"upload from a native thread"});
    const JavaArg name[] = {JavaArg::ofString("pw native")};
    // A skipped call would also read false, but the same query answered true during the native
    // call, so false here means that no live thread has that name.
    EXPECT_FALSE(JavaHelper::getBridge().callStaticBooleanMethod(kClass, "isThreadAlive", "(Ljava/lang/String;)Z", name))
        << "the thread ended still attached";
}
