// The run loop on the headless back end: launch, a fixed number of frames, exit;
// a failed launch runs no frame; the director ending stops the loop.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/platform/Application.h"

using namespace pw;

namespace {

// Records the lifecycle callbacks as words in calls, so a test can compare their number and order
// at once. The scheduled lambda captures this, so a delegate must outlive the scene it starts.
class RecordingDelegate : public ApplicationDelegate {
public:
    bool launchResult = true;
    std::vector<std::string> calls;
    int ticks = 0;
    int endAfter = 0;

    bool onLaunch() override
    {
        calls.push_back("launch");
        // The word "launch" is already recorded here, so a refused launch still leaves one entry,
        // but no view or scene is made.
        if (!launchResult) return false;
        Application::getInstance()->createView("test", Size{960, 720});
        Scene* scene = Scene::create();
        scene->schedule([this](float) {
            // The count goes up before the comparison, so endAfter 42 ends the director on the
            // 42nd tick. The default 0 is not matched, because the first comparison is with 1.
            if (++ticks == endAfter) Director::getInstance()->end();
        }, 0.0f, "tick");
        Director::getInstance()->runWithScene(scene);
        return true;
    }
    void onEnterBackground() override { calls.push_back("background"); }
    void onEnterForeground() override { calls.push_back("foreground"); }
    void onExit() override { calls.push_back("exit"); }
};

} // namespace

TEST(Application, RunsTheAskedNumberOfFramesThenExits)
{
    auto backend = createHeadlessBackend();
    RecordingDelegate delegate;
    // Declared after the back end and the delegate, so it is destroyed before the two objects it
    // was given.
    Application application(delegate, *backend);
    EXPECT_EQ(application.run(600), 0);
    EXPECT_EQ(application.getFramesRun(), 600u);
    EXPECT_EQ(delegate.ticks, 600);
    EXPECT_EQ(delegate.calls, (std::vector<std::string>{"launch", "exit"}));
    EXPECT_EQ(Director::getInstance()->getRunningScene(), nullptr); // torn down
    EXPECT_EQ(Application::getInstance(), nullptr);
}

TEST(Application, EndingTheDirectorStopsTheLoop)
{
    auto backend = createHeadlessBackend();
    RecordingDelegate delegate;
    delegate.endAfter = 42;
    Application application(delegate, *backend);
    // A limit of 0 means no frame limit: the loop has to go on until the director ends, here after
    // 42 frames.
    EXPECT_EQ(application.run(0), 0);
    EXPECT_EQ(application.getFramesRun(), 42u);
}

TEST(Application, AFailedLaunchRunsNoFrame)
{
    auto backend = createHeadlessBackend();
    RecordingDelegate delegate;
    delegate.launchResult = false;
    Application application(delegate, *backend);
    EXPECT_EQ(application.run(10), 1);
    EXPECT_EQ(application.getFramesRun(), 0u);
    EXPECT_EQ(delegate.calls, (std::vector<std::string>{"launch"}));
}
