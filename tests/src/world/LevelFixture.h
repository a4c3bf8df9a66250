// A level running headless for world tests: the test sections over the shipped
// content and catalogue, a scratch writable directory, section 1-1-1 current, a
// scene on the director and the universe initialised in it. Everything is put
// back on tear-down.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/AppController.h"
#include "app/GameLinks.h"
#include "audio/AudioManager.h"
#include "data/ChapterLevelManager.h"
#include "data/DataManager.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/base/ReleasePool.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/ScratchDir.h"
#include "persistence/UserDataManager.h"
#include "ui/UIManager.h"
#include "world/UnitLayer.h"
#include "world/Universe.h"

namespace pw::test {

class LevelFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        _savedPaths = FileUtils::getInstance().getSearchPaths();
        const std::string content = std::string(PW_SOURCE_DIR) + "/content/";
        // The test sections (tests/assets/map) shadow the shipped maps of the same names.
        const std::string testAssets = std::string(PW_SOURCE_DIR) + "/tests/assets/";
        FileUtils::getInstance().setSearchPaths(
            {scratch.path(), testAssets, content, content + "res/", content + "animation/"});
        FileUtils::getInstance().setWritablePath(scratch.path() + "data/");
        AudioEngine::getInstance().useBackend(std::make_unique<SilentAudioBackend>());
        AudioManager::getInstance().reset();
        AppController::getInstance()->resetForTesting();
        Universe::getInstance()->resetForTesting();
        UIManager::getInstance().resetForTesting();
        // The level's menus and dialogs reach the universe as in the game.
        installGameLinks();
        // The universe on its own: map objects become plain units, whatever
        // an earlier test installed.
        UnitLayer::setUnitFactory(nullptr);
        DataManager::getInstance()->unload();
        DataManager::getInstance()->load(content + "data/data.json", false);
        UserDataManager::getInstance().init();
        ChapterLevelManager::getInstance().setCurrentChapterLevel(1, 1);
    }

    void TearDown() override
    {
        Universe::getInstance()->resetForTesting();
        Director::getInstance()->reset();
        ReleasePool::getInstance().clear();
        DataManager::getInstance()->unload();
        AppController::getInstance()->resetForTesting();
        UIManager::getInstance().resetForTesting();
        AudioManager::getInstance().reset();
        AudioEngine::getInstance().useBackend(nullptr);
        FileUtils::getInstance().setWritablePath("");
        FileUtils::getInstance().setSearchPaths(_savedPaths);
    }

    // Runs a scene and initialises the universe in it (the level loads).
    Universe* startLevel()
    {
        scene = Scene::create();
        Director::getInstance()->runWithScene(scene);
        Director::getInstance()->mainLoop(1.0f / 60.0f);
        Universe* universe = Universe::getInstance();
        universe->initialize(scene, GameMode::Normal);
        return universe;
    }

    static void step(int frames)
    {
        for (int i = 0; i < frames; ++i) Director::getInstance()->mainLoop(1.0f / 60.0f);
    }

    ScratchDir scratch;
    Scene* scene = nullptr;

private:
    std::vector<std::string> _savedPaths;
};

} // namespace pw::test
