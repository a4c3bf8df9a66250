// The native callbacks against a real Java VM: they are exported under the
// names the Java class looks for, they bind to its declarations, and what the
// Java side calls on its own threads reaches the game on the main thread, in
// order, with every character intact.
#include <dlfcn.h>

#include <string>
#include <thread>

#include "engine/core/Director.h"
#include "platform/JavaHelper.h"
#include "platform/JniNatives.h"
#include "src/platform/JniTestVm.h"

using namespace pw::platform;
using pw::test::JniTest;

namespace {

class RecordingListener : public JavaCallbackListener {
public:
    std::vector<std::string> heard;
    bool allOnMainThread = true;

    void onAdShow() override { note("onAdShow"); }
    void onAdDismiss() override { note("onAdDismiss"); }
    void loginCallback(bool ok, const std::string& answer) override { note("loginCallback", ok, answer); }
    void uploadCallback(bool ok) override { note("uploadCallback", ok); }
    void downloadCallback(bool ok, const std::string& text) override { note("downloadCallback", ok, text); }
    void shareDownloadCallback(bool ok) override { note("shareDownloadCallback", ok); }
    void resultforLBoardFriends(const std::string& board) override { note("resultforLBoardFriends " + board); }
    void resultforLBoardLocation(const std::string& board) override { note("resultforLBoardLocation " + board); }
    void resultforLBoardWorld(const std::string& board) override { note("resultforLBoardWorld " + board); }
    void YMWatchVideoCallback(bool ok) override { note("YMWatchVideoCallback", ok); }
    void onShowEnergyAD(bool ok) override { note("onShowEnergyAD", ok); }
    void showExitDialogCallback(bool ok) override { note("showExitDialogCallback", ok); }

    std::thread::id mainThread = std::this_thread::get_id();

private:
    void note(const std::string& what)
    {
        heard.push_back(what);
        if (std::this_thread::get_id() != mainThread) allOnMainThread = false;
    }
    void note(const std::string& what, bool ok) { note(what + (ok ? " 1" : " 0")); }
    void note(const std::string& what, bool ok, const std::string& text) { note(what + (ok ? " 1 " : " 0 ") + text); }
};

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
    EXPECT_TRUE(listener.allOnMainThread);
}
