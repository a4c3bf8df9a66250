// The stage for widget tests: a scene run by the director (widgets listen only
// while running), the shipped font on the search path, a scratch directory for
// pictures and layouts, and touches injected through the director's dispatcher.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/base/ReleasePool.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/events/EventDispatcher.h"
#include "engine/platform/FileUtils.h"
#include "engine/assets/ImageBytes.h"
#include "engine/platform/ScratchDir.h"

namespace pw::test {

// content/ of the source tree, found from this file's own path.
inline std::string contentDir()
{
    std::string here = __FILE__; // .../tests/engine/ui/UiTestScene.h
    for (int i = 0; i < 4; ++i) here = here.substr(0, here.find_last_of('/'));
    return here + "/content/";
}

class UiTestScene : public ::testing::Test {
protected:
    void SetUp() override
    {
        Director::getInstance()->reset();
        _savedPaths = FileUtils::getInstance().getSearchPaths();
        FileUtils::getInstance().setSearchPaths({scratch.path(), contentDir()});
        scene = Scene::create();
        Director::getInstance()->runWithScene(scene);
        step();
    }

    void TearDown() override
    {
        Director::getInstance()->reset();
        FileUtils::getInstance().setSearchPaths(_savedPaths);
        ReleasePool::getInstance().clear();
    }

    void step(int frames = 1)
    {
        for (int i = 0; i < frames; ++i) Director::getInstance()->mainLoop();
    }

    EventDispatcher& dispatcher() { return *Director::getInstance()->getEventDispatcher(); }
    void touchBegin(const Vec2& at, std::intptr_t id = 1) { dispatcher().handleTouchesBegin({{id, at}}); }
    void touchMove(const Vec2& to, std::intptr_t id = 1) { dispatcher().handleTouchesMove({{id, to}}); }
    void touchEnd(const Vec2& at, std::intptr_t id = 1) { dispatcher().handleTouchesEnd({{id, at}}); }
    void tap(const Vec2& at)
    {
        touchBegin(at);
        touchEnd(at);
    }
    // A picture file of the given size in the scratch directory, by its asset name.
    std::string writePicture(const std::string& name, std::uint32_t w, std::uint32_t h)
    {
        scratch.write(name, makePng(w, h));
        return name;
    }

    ScratchDir scratch;
    Scene* scene = nullptr;

private:
    std::vector<std::string> _savedPaths;
};

} // namespace pw::test
