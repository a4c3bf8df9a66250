// The application entry object: the engine calls it at launch, background,
// foreground and exit. It sets up the view, the search paths and the frame rate,
// then hands over to the screen flow.
#pragma once

#include <string>
#include <vector>

#include "engine/platform/Application.h"

namespace pw::app {

class AppDelegate final : public ApplicationDelegate {
public:
    static constexpr const char* kWindowTitle = "Pale Wayfare";
    ~AppDelegate() override;

    GLContextAttributes getGLContextAttributes() override;
    bool onLaunch() override;
    void onEnterBackground() override;
    void onEnterForeground() override;
    void onExit() override;
    void onScreenSizeChanged(int width, int height) override;
};

// The asset search path for the given roots: each root, then its "res" and
// "animation" folders, root by root, so that an earlier root wins outright.
std::vector<std::string> searchPathsForRoots(const std::vector<std::string>& roots);

} // namespace pw::app
