// Answers for the services facade, moved onto the engine's main thread. Each
// function copies its arguments into a call that the scheduler runs on the
// main thread, in the order they were posted, on the facade given (the
// process's one when none is); a facade gone by then hears nothing. The Java
// side's callbacks reach the facade through the listener registered with
// JavaHelper, which has already made that move.
#pragma once

#include <functional>
#include <string>

#include "platform/JavaCallbackListener.h"

namespace pw::platform {

class SdkManager;

class SdkCallbackHelper {
public:
    // The listener the facade registers with JavaHelper.
    static JavaCallbackListener& getJavaListener();

    static void LoginCallback(bool ok, std::string answer, SdkManager* facade = nullptr);
    static void UploadCallback(bool ok, SdkManager* facade = nullptr);
    static void DownloadCallback(bool ok, std::string text, SdkManager* facade = nullptr);
    static void PlayVideoCallback(bool ok, SdkManager* facade = nullptr);
    static void ShareDownloadCallback(bool ok, SdkManager* facade = nullptr);
    static void ResultforLBoardWorld(std::string text, SdkManager* facade = nullptr);
    static void ResultforLBoardLocation(std::string text, SdkManager* facade = nullptr);
    static void ResultforLBoardFriends(std::string text, SdkManager* facade = nullptr);
    static void YMWatchVideoCallback(bool ok, SdkManager* facade = nullptr);
    static void ShowEnergyAdCallback(bool ok, SdkManager* facade = nullptr);
    static void ShowExitDialogCallback(bool ok, SdkManager* facade = nullptr);
    // Sound off while an advertisement shows, back on when it goes.
    static void OnAdShow(bool show, SdkManager* facade = nullptr);
    static void OnRecStart(bool ok, SdkManager* facade = nullptr);
    static void OnRecStop(bool ok, SdkManager* facade = nullptr);
    static void OnRecDismiss(SdkManager* facade = nullptr);

private:
    static void post(SdkManager* facade, std::function<void(SdkManager&)> call);
};

} // namespace pw::platform
