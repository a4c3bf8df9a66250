// Stands in for the app's Java side in the bridge tests: every static method
// the game calls records its name and arguments, and fireCallbacks calls the
// native callbacks from a Java thread of its own, as the real app does.
package com.tarnix.palewayfare;

import java.util.ArrayList;
import java.util.List;

public final class JavaInterface {
    private static final List<String> calls = new ArrayList<>();
    private static boolean loginStarts = false;

    private JavaInterface() {}

    private static synchronized void record(String call) { calls.add(call); }

    public static synchronized String[] takeCalls() {
        String[] taken = calls.toArray(new String[0]);
        calls.clear();
        return taken;
    }

    public static synchronized void setLoginStarts(boolean starts) { loginStarts = starts; }

    public static boolean isThreadAlive(String name) {
        for (Thread thread : Thread.getAllStackTraces().keySet()) {
            if (thread.getName().equals(name) && thread.isAlive()) return true;
        }
        return false;
    }

    // ---- what the game calls ----
    public static synchronized boolean login() { record("login"); return loginStarts; }
    public static void upload(String name) { record("upload " + name); }
    public static void download() { record("download"); }
    public static void putLBoard(String id, int score) { record("putLBoard " + id + " " + score); }
    public static void queryForLBoardFriends(String id, int a, int b) { record("queryForLBoardFriends " + id + " " + a + " " + b); }
    public static void queryForLBoardLocation(String id, int a, int b) { record("queryForLBoardLocation " + id + " " + a + " " + b); }
    public static void queryForLBoardWorld(String id, int a, int b) { record("queryForLBoardWorld " + id + " " + a + " " + b); }
    public static void achieve(String id) { record("achieve " + id); }
    public static void showAchievements() { record("showAchievements"); }
    public static void startAdBuy() { record("startAdBuy"); }
    public static void showInterstitial() { record("showInterstitial"); }
    public static void showMoreApp() { record("showMoreApp"); }
    public static void shareDownload() { record("shareDownload"); }
    public static void turnToDownloadPage() { record("turnToDownloadPage"); }

    // ---- faults the bridge must survive ----
    public static boolean failingCheck() { record("failingCheck"); throw new IllegalStateException("no service"); }
    public static void failingCall(String text) { record("failingCall " + text); throw new IllegalStateException(text); }
    // A parameter type the bridge does not pass, and a method that is not static.
    public static void takesLong(long value) { record("takesLong " + value); }
    public void notStatic() {}

    // ---- the native callbacks ----
    public static native void onAdShow();
    public static native void onAdDismiss();
    public static native void loginCallback(boolean ok, String answer);
    public static native void uploadCallback(boolean ok);
    public static native void downloadCallback(boolean ok, String text);
    public static native void shareDownloadCallback(boolean ok);
    public static native void resultforLBoardFriends(String board);
    public static native void resultforLBoardLocation(String board);
    public static native void resultforLBoardWorld(String board);
    public static native void YMWatchVideoCallback(boolean ok);
    public static native void onShowEnergyAD(boolean ok);
    public static native void showExitDialogCallback(boolean ok);

    // A board written on this side, so that its characters reach the game
    // without having crossed from the game first: NUL and a character beyond
    // the 16-bit range among them.
    public static final String FRIENDS_BOARD = "[{\"name\":\"\uD834\uDD1E\u5149\u0000x\"}]";

    // Every callback once, in a fixed order, from a new Java thread; returns
    // when that thread has finished.
    public static void fireCallbacks(String text) throws InterruptedException {
        Thread thread = new Thread(() -> {
            onAdShow();
            loginCallback(true, text);
            uploadCallback(false);
            downloadCallback(false, null);
            shareDownloadCallback(true);
            resultforLBoardFriends(FRIENDS_BOARD);
            resultforLBoardLocation("location");
            resultforLBoardWorld(null);
            YMWatchVideoCallback(true);
            onShowEnergyAD(false);
            showExitDialogCallback(true);
            onAdDismiss();
        }, "services");
        thread.start();
        thread.join();
    }
}
