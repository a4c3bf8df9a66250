// A run of the game's own launch inside the test process: the asset roots and
// the writable directory it reads and writes, silent audio, a fresh
// application controller and a fresh player; on leaving, every singleton the
// run touched is put back for the next test.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/AppController.h"
#include "app/AppDelegate.h"
#include "audio/AudioManager.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/base/ReleasePool.h"
#include "engine/core/Director.h"
#include "engine/platform/FileUtils.h"
#include "persistence/UserDataManager.h"
#include "world/UnitLayer.h"
#include "world/Universe.h"

namespace pw::test {

class InProcessGame {
public:
    InProcessGame(const std::vector<std::string>& assetRoots, const std::string& writablePath)
    {
        FileUtils& files = FileUtils::getInstance();
        _savedPaths = files.getSearchPaths();
        files.setSearchPaths(app::searchPathsForRoots(assetRoots));
        files.setWritablePath(writablePath);
        AudioEngine::getInstance().useBackend(std::make_unique<SilentAudioBackend>());
        AudioManager::getInstance().reset();
        AppController::getInstance()->resetForTesting();
        // A fresh player every time: progress and one-time guides of the run
        // before must not carry over.
        UserDataManager::getInstance().init();
    }

    ~InProcessGame()
    {
        AppController::getInstance()->resetForTesting();
        Universe::getInstance()->resetForTesting();
        UnitLayer::setUnitFactory(nullptr);
        Director::getInstance()->reset();
        ReleasePool::getInstance().clear();
        AudioManager::getInstance().reset();
        AudioEngine::getInstance().useBackend(nullptr);
        FileUtils::getInstance().setWritablePath("");
        FileUtils::getInstance().setSearchPaths(_savedPaths);
    }

    InProcessGame(const InProcessGame&) = delete;
    InProcessGame& operator=(const InProcessGame&) = delete;

private:
    std::vector<std::string> _savedPaths;
};

} // namespace pw::test
