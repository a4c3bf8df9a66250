#include "platform/JavaHelper.h"

#include <functional>
#include <initializer_list>
#include <utility>

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/Scheduler.h"
#include "platform/DesktopJavaBridge.h"

namespace pw::platform {
namespace {

struct HelperState {
    // Starts as a desktop bridge and setBridge refuses to store null, so callers dereference this
    // without a check.
    std::unique_ptr<JavaBridge> bridge = std::make_unique<DesktopJavaBridge>();
    JavaCallbackListener* listener = nullptr;
};

HelperState& state()
{
    // Leaked like the director: a JNI bridge must not release its Java
    // references during static destruction, when the VM may be gone.
    static HelperState* instance = new HelperState();
    return *instance;
}

bool callVoid(const char* method, const char* signature, std::initializer_list<JavaArg> args = {})
{
    return state().bridge->callStaticVoidMethod(JavaHelper::kJavaClass, method, signature,
                                         std::span<const JavaArg>(args.begin(), args.size()));
}

// Java callbacks come in on Java threads; the game may only be touched on the
// main thread, so each one is queued there. The scheduler's queue keeps the
// order in which they were posted, across all callbacks.
void deliver(const char* name, std::function<void(JavaCallbackListener&)> call)
{
    // `name` is kept as a bare pointer and read later, so it must outlive the queue; the callers
    // here pass string literals.
    Director::getInstance()->getScheduler()->runOnMainThread([name, call = std::move(call)] {
        JavaCallbackListener* listener = state().listener;
        // A callback that finds no listener is dropped for good, not saved for one registered
        // later.
        if (!listener) {
            logDebug(std::string("Java callback ") + name + " arrived with no listener");
            return;
        }
        call(*listener);
    });
}

} // namespace

JavaBridge& JavaHelper::getBridge() { return *state().bridge; }

void JavaHelper::setBridge(std::unique_ptr<JavaBridge> bridge)
{
    // The assignment destroys the old bridge, so a reference taken from getBridge() earlier must
    // not be used after this.
    state().bridge = bridge ? std::move(bridge) : std::make_unique<DesktopJavaBridge>();
}

bool JavaHelper::login()
{
    // The one outward call whose result reaches the game. The Z in the signature has to go with
    // the boolean call: the JNI bridge refuses a method whose return type differs from the kind of
    // call.
    return state().bridge->callStaticBooleanMethod(kJavaClass, "login", "()Z", {});
}

bool JavaHelper::upload(const std::string& fileName)
{
    return callVoid("upload", "(Ljava/lang/String;)V", {JavaArg::ofString(fileName)});
}

bool JavaHelper::download() { return callVoid("download", "()V"); }

bool JavaHelper::putLBoard(const std::string& leaderboardId, int score)
{
    return callVoid("putLBoard", "(Ljava/lang/String;I)V", {JavaArg::ofString(leaderboardId), JavaArg::ofInt(score)});
}

bool JavaHelper::queryForLBoardFriends(const std::string& leaderboardId, int first, int second)
{
    return callVoid("queryForLBoardFriends", "(Ljava/lang/String;II)V",
             {JavaArg::ofString(leaderboardId), JavaArg::ofInt(first), JavaArg::ofInt(second)});
}

bool JavaHelper::queryForLBoardLocation(const std::string& leaderboardId, int first, int second)
{
    return callVoid("queryForLBoardLocation", "(Ljava/lang/String;II)V",
             {JavaArg::ofString(leaderboardId), JavaArg::ofInt(first), JavaArg::ofInt(second)});
}

bool JavaHelper::queryForLBoardWorld(const std::string& leaderboardId, int first, int second)
{
    return callVoid("queryForLBoardWorld", "(Ljava/lang/String;II)V",
             {JavaArg::ofString(leaderboardId), JavaArg::ofInt(first), JavaArg::ofInt(second)});
}

bool JavaHelper::achieve(const std::string& achievementId)
{
    return callVoid("achieve", "(Ljava/lang/String;)V", {JavaArg::ofString(achievementId)});
}

bool JavaHelper::showAchievements() { return callVoid("showAchievements", "()V"); }
bool JavaHelper::startAdBuy() { return callVoid("startAdBuy", "()V"); }
bool JavaHelper::showInterstitial() { return callVoid("showInterstitial", "()V"); }
bool JavaHelper::showMoreApp() { return callVoid("showMoreApp", "()V"); }
bool JavaHelper::shareDownload() { return callVoid("shareDownload", "()V"); }
bool JavaHelper::turnToDownloadPage() { return callVoid("turnToDownloadPage", "()V"); }

// Stores the bare pointer, so a listener must be unregistered with null before it is destroyed. A
// callback still in the queue then finds none and is dropped.
void JavaHelper::setCallbackListener(JavaCallbackListener* listener) { state().listener = listener; }
JavaCallbackListener* JavaHelper::getCallbackListener() { return state().listener; }

void JavaHelper::onAdShow()
{
    deliver("onAdShow", [](JavaCallbackListener& l) { l.onAdShow(); });
}

void JavaHelper::onAdDismiss()
{
    deliver("onAdDismiss", [](JavaCallbackListener& l) { l.onAdDismiss(); });
}

// Takes the text by value and moves it into the closure, which owns it until the main thread runs
// it; the Java thread's own string may be gone by then.
void JavaHelper::loginCallback(bool ok, std::string answer)
{
    deliver("loginCallback",
            [ok, answer = std::move(answer)](JavaCallbackListener& l) { l.loginCallback(ok, answer); });
}

void JavaHelper::uploadCallback(bool ok)
{
    deliver("uploadCallback", [ok](JavaCallbackListener& l) { l.uploadCallback(ok); });
}

void JavaHelper::downloadCallback(bool ok, std::string text)
{
    deliver("downloadCallback",
            [ok, text = std::move(text)](JavaCallbackListener& l) { l.downloadCallback(ok, text); });
}

void JavaHelper::shareDownloadCallback(bool ok)
{
    deliver("shareDownloadCallback", [ok](JavaCallbackListener& l) { l.shareDownloadCallback(ok); });
}

void JavaHelper::resultforLBoardFriends(std::string board)
{
    deliver("resultforLBoardFriends",
            [board = std::move(board)](JavaCallbackListener& l) { l.resultforLBoardFriends(board); });
}

void JavaHelper::resultforLBoardLocation(std::string board)
{
    deliver("resultforLBoardLocation",
            [board = std::move(board)](JavaCallbackListener& l) { l.resultforLBoardLocation(board); });
}

void JavaHelper::resultforLBoardWorld(std::string board)
{
    deliver("resultforLBoardWorld",
            [board = std::move(board)](JavaCallbackListener& l) { l.resultforLBoardWorld(board); });
}

void JavaHelper::YMWatchVideoCallback(bool ok)
{
    deliver("YMWatchVideoCallback", [ok](JavaCallbackListener& l) { l.YMWatchVideoCallback(ok); });
}

void JavaHelper::onShowEnergyAD(bool ok)
{
    deliver("onShowEnergyAD", [ok](JavaCallbackListener& l) { l.onShowEnergyAD(ok); });
}

void JavaHelper::showExitDialogCallback(bool ok)
{
    deliver("showExitDialogCallback", [ok](JavaCallbackListener& l) { l.showExitDialogCallback(ok); });
}

} // namespace pw::platform
