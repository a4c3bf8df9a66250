// The game's door to the app's Java side. Outward, one function per static
// method of the Java interface class, called through the current bridge (the
// desktop one unless a JNI bridge was set). Inward, one function per native
// callback: any thread may call them; each copies its arguments and hands them
// to the registered listener on the engine's main thread, in arrival order.
#pragma once

#include <memory>
#include <string>

#include "platform/JavaBridge.h"
#include "platform/JavaCallbackListener.h"

namespace pw::platform {

class JavaHelper {
public:
    // The Java class whose static methods we call and whose natives we export.
    static constexpr const char* kJavaClass = "com/tarnix/palewayfare/JavaInterface";

    // ---- the bridge (main thread; set before the first call) ------------------------
    static JavaBridge& getBridge();
    // Takes the bridge; null goes back to the desktop one.
    static void setBridge(std::unique_ptr<JavaBridge> bridge);

    // ---- calls into Java (main thread) -------------------------------------------
    // Each returns whether the call was made: false when the method is missing
    // (always on desktop) or the Java side threw.
    // True when a login started; loginCallback follows. False without a Java side.
    static bool login();
    // The user file's name without its directory; the Java side keeps a cloud copy.
    static bool upload(const std::string& fileName);
    // The Java side writes the cloud copy over the user file, then downloadCallback.
    static bool download();
    static bool putLBoard(const std::string& leaderboardId, int score);
    static bool queryForLBoardFriends(const std::string& leaderboardId, int first, int second);
    static bool queryForLBoardLocation(const std::string& leaderboardId, int first, int second);
    static bool queryForLBoardWorld(const std::string& leaderboardId, int first, int second);
    static bool achieve(const std::string& achievementId);
    static bool showAchievements();
    static bool startAdBuy();
    static bool showInterstitial();
    static bool showMoreApp();
    // Answered by shareDownloadCallback.
    static bool shareDownload();
    static bool turnToDownloadPage();

    // ---- callbacks from Java (any thread) -------------------------------------------
    // Main thread only. Not owned; null stops delivery. The listener is looked
    // up when a callback is delivered, not when it arrives, so one registered
    // before the first frame hears everything that came in earlier.
    static void setCallbackListener(JavaCallbackListener* listener);
    static JavaCallbackListener* getCallbackListener();

    static void onAdShow();
    static void onAdDismiss();
    static void loginCallback(bool ok, std::string answer);
    static void uploadCallback(bool ok);
    static void downloadCallback(bool ok, std::string text);
    static void shareDownloadCallback(bool ok);
    static void resultforLBoardFriends(std::string board);
    static void resultforLBoardLocation(std::string board);
    static void resultforLBoardWorld(std::string board);
    static void YMWatchVideoCallback(bool ok);
    static void onShowEnergyAD(bool ok);
    static void showExitDialogCallback(bool ok);
};

} // namespace pw::platform
