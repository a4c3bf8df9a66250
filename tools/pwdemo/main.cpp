// pwdemo: one screen showing every drawing facility of the engine side by side,
// so that a change to the renderer can be seen at a glance (and compared as a
// picture): sprites, tint and flips, colour layers, polygons, text, clipping
// both ways, a render target, a custom shader, particles, frame and skeletal
// animation, a UI layout and a TMX map.
//   pwdemo [--frames N] [--screenshot FILE]
// With --screenshot and no --frames it runs 90 frames, then writes the picture.
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "DemoScene.h"
#include "engine/platform/Application.h"
#include "engine/platform/FileUtils.h"

namespace {

class DemoDelegate final : public pw::ApplicationDelegate {
public:
    bool onLaunch() override
    {
        pw::Application* application = pw::Application::getInstance();
        if (!application->hasView() && !application->createView("Pale Wayfare engine demo", pw::Size{1280, 720})) {
            return false;
        }
        pw::Director::getInstance()->getView().setDesignResolutionSize(pw::Size{1280, 720},
                                                                       pw::ResolutionPolicy::NoBorder);
        pw::Scene* scene = pw::demo::DemoScene::create();
        if (!scene) return false;
        pw::Director::getInstance()->runWithScene(scene);
        return true;
    }
    void onEnterBackground() override { pw::Director::getInstance()->stopAnimation(); }
    void onEnterForeground() override { pw::Director::getInstance()->startAnimation(); }
    void onExit() override {}
};

std::string assetRoot()
{
    std::error_code ec;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return (exe.parent_path().parent_path() / "assets").string() + "/";
}

} // namespace

int main(int argc, char** argv)
{
    std::uint64_t frames = 0;
    std::string screenshot;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--frames" && i + 1 < argc) {
            std::string v = argv[++i];
            auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), frames);
            if (ec != std::errc() || end != v.data() + v.size() || frames == 0) {
                std::fprintf(stderr, "pwdemo: --frames: not a frame count >= 1: %s\n", v.c_str());
                return 2;
            }
        } else if (arg == "--screenshot" && i + 1 < argc) {
            screenshot = argv[++i];
        } else {
            std::fprintf(stderr, "pwdemo: unknown option: %s (use --frames N, --screenshot FILE)\n", arg.c_str());
            return 2;
        }
    }
    if (!screenshot.empty() && frames == 0) frames = 90;

    std::string root = assetRoot();
    pw::FileUtils::getInstance().setSearchPaths({root, root + "res/", root + "animation/"});
    auto backend = pw::createSdlBackend();
    DemoDelegate delegate;
    pw::Application application(delegate, *backend);
    application.setScreenshotPath(screenshot);
    int status = application.run(frames);
    return status == 0 && application.didScreenshotFail() ? 1 : status;
}
