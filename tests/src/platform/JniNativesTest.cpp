// The native callbacks against a real Java VM: they are exported under the
// names the Java class looks for, they bind to its declarations, and what the
// Java side calls on its own threads reaches the game on the main thread, in
// order, with every character intact.
#include <dlfcn.h>

#include <string>
#include <thread>

#include "engine/core/Director.h"
#include "platform/JavaHelper.h"
#include "src/platform/RecordingJavaListener.h"
#include "platform/JniNatives.h"
#include "src/platform/JniTestVm.h"

using namespace pw::platform;
using pw::test::JniTest;

namespace {

using RecordingListener = pw::test::RecordingJavaListener;

} // namespace

TEST_F(JniTest, CallbacksAreExportedUnderTheirJavaNames)
{
    // The test VM found every callback by its exported name and bound it.
    EXPECT_EQ(pw::test::getNativesBindingFailure(), "");
}

TEST_F(JniTest, RegistrationBindsEveryCallbackToTheJavaDeclarations)
{
    // What the library's load does on a phone. RegisterNatives refuses a name
    // or signature the class does not declare.
    EXPECT_TRUE(registerJavaInterfaceNatives(env));
    EXPECT_FALSE(env->ExceptionCheck());
}

TEST_F(JniTest, CallbacksFromAJavaThreadReachTheGameOnTheMainThreadInOrder)
{
    ASSERT_EQ(pw::test::getNativesBindingFailure(), "");
    RecordingListener listener;
    JavaHelper::setCallbackListener(&listener);
    const std::string answer = "{\"unid\":\"\xF0\x9F\x8E\xAE-7\"}";
    const JavaArg args[] = {JavaArg::ofString(answer)};
    ASSERT_TRUE(JavaHelper::getBridge().callStaticVoidMethod(JavaHelper::kJavaClass, "fireCallbacks",
                                                             "(Ljava/lang/String;)V", args));
    EXPECT_TRUE(listener.heard.empty()) << "delivered on the Java thread";

    pw::Director::getInstance()->mainLoop();
    const std::string friendsBoard = std::string("[{\"name\":\"\xF0\x9D\x84\x9E\xE5\x85\x89") + '\0' + "x\"}]";
    const std::vector<std::string> expected = {
        "onAdShow",
        "loginCallback 1 " + answer,
        "uploadCallback 0",
        "downloadCallback 0 ", // a null string reads as ""
        "shareDownloadCallback 1",
        "resultforLBoardFriends " + friendsBoard,
        "resultforLBoardLocation location",
        "resultforLBoardWorld ",
        "YMWatchVideoCallback 1",
        "onShowEnergyAD 0",
        "showExitDialogCallback 1",
        "onAdDismiss",
    };
    EXPECT_EQ(listener.heard, expected);
    EXPECT_TRUE(listener.allOnThread(std::this_thread::get_id()));
}
