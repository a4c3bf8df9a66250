// The application entry object: the engine calls it at launch, background,
// foreground and exit. It sets up the view, the search paths and the frame rate,
// then hands over to the screen flow.
#pragma once

#include <string>
#include <vector>

#include "engine/platform/Application.h"

namespace pw {
class GameSettings;
class RunDriver;
}

namespace pw::app {

// What the command line asks of a run beyond the engine's settings.
struct LaunchOptions {
    int startChapter = 0; // all three 0: the title screen
    int startLevel = 0;
    int startSection = 0;
    bool recover = false; // the start level from its recovery save
    std::string dumpStateFile; // written at exit when not empty
    RunDriver* runDriver = nullptr; // replay, record and result; not owned
    // The desktop settings, applied at launch and saved at exit when the
    // player changed the window; not owned. Null: none (tests).
    GameSettings* settings = nullptr;
    // This run only, over the settings: --fullscreen and --window WxH (both 0: none).
    bool fullscreen = false;
    int windowWidth = 0;
    int windowHeight = 0;
};

class AppDelegate final : public ApplicationDelegate {
public:
    static constexpr const char* kWindowTitle = "Pale Wayfare";
    static constexpr const char* kWindowIcon = "icons/hicolor/64x64/apps/org.palewayfare.PaleWayfare.png";
    // In the settings directory.
    static constexpr const char* kControllerMappingsFile = "gamecontrollerdb.txt";
    AppDelegate() = default;
    explicit AppDelegate(LaunchOptions options) : _options(std::move(options)) {}
    ~AppDelegate() override;

    GLContextAttributes getGLContextAttributes() override;
    bool onLaunch() override;
    void onEnterBackground() override;
    void onEnterForeground() override;
    void onExit() override;
    void onScreenSizeChanged(int width, int height) override;

    // A file asked for at exit (the state dump, the recording or the result)
    // could not be written.
    bool didStateDumpFail() const { return _dumpFailed; }

private:
    // The window's size and full screen as the launch left them, to tell at
    // exit whether the player changed them.
    struct WindowState {
        Size size;
        bool fullscreen = false;
        bool operator==(const WindowState&) const = default;
    };
    void applySettings(Application& application);
    WindowState readWindowState(Application& application) const;
    void keepWindowSettings(Application& application);
    void keepReducedMotion();

    LaunchOptions _options;
    bool _dumpFailed = false;
    WindowState _launchWindow;
};

// The asset search path for the given roots: each root, then its "res" and
// "animation" folders, root by root, so that an earlier root wins outright.
std::vector<std::string> searchPathsForRoots(const std::vector<std::string>& roots);
// The assets the build made for a program of build/bin: build/assets, found
// beside the program's own folder (`argv0` when the process cannot say).
std::string builtAssetRoot(const char* argv0);

} // namespace pw::app
