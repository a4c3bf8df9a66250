// Shared by the fuzz targets that take their input into a running level: the
// shipped content and catalogue, silent audio and the real unit factory once
// per process, then one level entered, stepped and left per input.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/AppController.h"
#include "audio/AudioManager.h"
#include "characters/CharacterFactory.h"
#include "data/ChapterLevelManager.h"
#include "data/DataManager.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/base/Log.h"
#include "engine/base/ReleasePool.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/platform/FileUtils.h"
#include "persistence/SaveLoadSystem.h"
#include "persistence/UserDataManager.h"
#include "world/Universe.h"

namespace pw::fuzz {

inline std::string contentDir()
{
    const std::string here = __FILE__;
    return here.substr(0, here.rfind("/tests/")) + "/content/";
}

// `first` is searched before the content, so that a file there replaces the shipped one.
inline void setUpLevels(const std::string& first, const std::string& writable)
{
    setLogLevel(LogLevel::Silent);
    const std::string content = contentDir();
    std::vector<std::string> paths{content, content + "res/", content + "animation/"};
    if (!first.empty()) paths.insert(paths.begin(), first);
    FileUtils& files = FileUtils::getInstance();
    files.setSearchPaths(paths);
    files.setWritablePath(writable);
    AudioEngine::getInstance().useBackend(std::make_unique<SilentAudioBackend>());
    AudioManager::getInstance().reset();
    AppController::getInstance()->resetForTesting();
    Universe::getInstance()->resetForTesting();
    CharacterFactory::install();
    DataManager::getInstance()->load(content + "data/data.json", false);
    UserDataManager::getInstance().init();
    ChapterLevelManager::getInstance().setCurrentChapterLevel(1, 1);
}

// Section 1-1-1, from its save when `recover`, stepped for `frames` frames.
inline void playLevel(bool recover, int frames)
{
    Universe* universe = Universe::getInstance();
    if (recover) universe->willRecover();
    Scene* scene = Scene::create();
    Director::getInstance()->runWithScene(scene);
    Director::getInstance()->mainLoop(1.0f / 60.0f);
    universe->initialize(scene, GameMode::Normal);
    for (int frame = 0; frame < frames; ++frame) Director::getInstance()->mainLoop(1.0f / 60.0f);
    universe->getSaveLoadSystem()->cleanDatas();
    universe->resetForTesting();
    Director::getInstance()->reset();
    ReleasePool::getInstance().clear();
}

} // namespace pw::fuzz
