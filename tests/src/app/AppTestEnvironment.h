// What the application-level tests share: a scratch folder in front of the
// shipped content (with level 1-1's maps, so it can be entered), a writable
// directory inside it, silent audio, and a fresh application controller;
// everything is put back when the environment goes.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/AppController.h"
#include "app/GameLinks.h"
#include "audio/AudioManager.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/base/ReleasePool.h"
#include "engine/core/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/ScratchDir.h"
#include "ui/UIManager.h"

namespace pw::test {

class AppTestEnvironment {
public:
    explicit AppTestEnvironment(const std::vector<std::string>& extraFiles = {})
    {
        _savedPaths = FileUtils::getInstance().getSearchPaths();
        for (const char* f : {"map/1_1_1_black.tmx", "map/1_1_1_white.tmx"}) scratch.write(f, "x");
        for (const std::string& f : extraFiles) scratch.write(f, "x");
        const std::string content = std::string(PW_SOURCE_DIR) + "/content/";
        // The test sections (tests/assets/map) shadow the shipped maps of the same names.
        const std::string testAssets = std::string(PW_SOURCE_DIR) + "/tests/assets/";
        FileUtils::getInstance().setSearchPaths({scratch.path(), testAssets, content, content + "res/"});
        FileUtils::getInstance().setWritablePath(scratch.path() + "data/");
        AudioEngine::getInstance().useBackend(std::make_unique<SilentAudioBackend>());
        AudioManager::getInstance().reset();
        AppController::getInstance()->resetForTesting();
        UIManager::getInstance().resetForTesting();
        installGameLinks();
    }
    ~AppTestEnvironment()
    {
        AppController::getInstance()->resetForTesting();
        UIManager::getInstance().resetForTesting();
        Director::getInstance()->reset();
        ReleasePool::getInstance().clear();
        AudioManager::getInstance().reset();
        AudioEngine::getInstance().useBackend(nullptr);
        FileUtils::getInstance().setWritablePath("");
        FileUtils::getInstance().setSearchPaths(_savedPaths);
    }
    AppTestEnvironment(const AppTestEnvironment&) = delete;
    AppTestEnvironment& operator=(const AppTestEnvironment&) = delete;

    ScratchDir scratch;

private:
    std::vector<std::string> _savedPaths;
};

} // namespace pw::test
