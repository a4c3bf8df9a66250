// A listener for the bridge tests: writes down every callback from the Java
// side, with its arguments, and the thread it ran on.
#pragma once

#include <string>
#include <thread>
#include <vector>

#include "platform/JavaCallbackListener.h"

namespace pw::test {

// Turns each callback into one line of text, so that a test can compare a whole sequence with a
// list of strings. The overrides all end in the one-argument note(), which appends to both vectors
// together: threads[i] is the thread that delivered heard[i]. Nothing is locked, so callbacks must
// arrive one at a time.
class RecordingJavaListener : public platform::JavaCallbackListener {
public:
    std::vector<std::string> heard;
    std::vector<std::thread::id> threads;

    // Whether every callback ran on the thread that made the listener.
    bool allOnThread(std::thread::id id) const
    {
        // Also true when nothing was recorded, so a test should check heard as well.
        for (std::thread::id t : threads) {
            if (t != id) return false;
        }
        return true;
    }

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

private:
    void note(const std::string& what)
    {
        heard.push_back(what);
        threads.push_back(std::this_thread::get_id());
    }
    // A flag is written as 1 or 0: uploadCallback(false) becomes "uploadCallback 0".
    void note(const std::string& what, bool ok) { note(what + (ok ? " 1" : " 0")); }
    // The space before the text stays even when the text is empty, so a failed download without
    // text reads "downloadCallback 0 " and expected strings need that trailing space.
    void note(const std::string& what, bool ok, const std::string& text) { note(what + (ok ? " 1 " : " 0 ") + text); }
};

} // namespace pw::test
