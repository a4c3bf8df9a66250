// What the UI manager's and the services' tests share: the shipped content on
// the search path (layouts, pictures, the catalogue, the English strings), a
// scratch writable directory with a freshly started player's file, a running
// scene, silent audio, and a game seam that writes down what the dialogs ask
// of the application. Everything is put back when the test ends.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "audio/AudioManager.h"
#include "data/ChapterLevelManager.h"
#include "data/DataManager.h"
#include "data/LocalizationManager.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/base/ReleasePool.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/ScratchDir.h"
#include "input/ControllerEventData.h"
#include "input/ControllerManager.h"
#include "persistence/UserDataManager.h"
#include "platform/ServiceSettings.h"
#include "platform/UrlOpener.h"
#include "ui/ModalManager.h"
#include "ui/UIManager.h"

namespace pw::test {

// The application as the dialogs see it: a level running or not, and the
// outcomes they chose, in order.
class RecordingGame : public UIGameSeam {
public:
    std::vector<std::string> asked;
    bool levelEnabled = false;
    bool levelEnded = true;
    bool recoverable = false;
    Node* uiLayer = nullptr;

    Node* getLevelUILayer() const override { return uiLayer; }
    bool isLevelEnabled() const override { return levelEnabled; }
    bool isLevelEnded() const override { return levelEnded; }
    bool canRecoverLevel() const override { return recoverable; }
    void updateHerosSkinView() override { asked.push_back("skins"); }
    void resetGame() override { asked.push_back("reset"); }
    void recoverGame() override { asked.push_back("recover"); }
    void skipGame() override { asked.push_back("skip"); }
    void exitGame() override { asked.push_back("exit game"); }
    void exitApplication() override { asked.push_back("exit"); }
    void rollSelectionTo(int chapter, int level) override
    {
        asked.push_back("roll " + std::to_string(chapter) + "-" + std::to_string(level));
    }
};

// Opens nothing: writes down the addresses and answers as told.
class RecordingOpener : public platform::UrlOpener {
public:
    std::vector<std::string>* opened = nullptr;
    bool answer = true;
    void open(const std::string& url, Done done) override
    {
        if (opened) opened->push_back(url);
        if (done) done(answer);
    }
};

class UITestFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(scratch.isValid());
        _savedPaths = FileUtils::getInstance().getSearchPaths();
        const std::string content = std::string(PW_SOURCE_DIR) + "/content/";
        FileUtils::getInstance().setSearchPaths(
            {scratch.path(), content, content + "res/", content + "animation/"});
        FileUtils::getInstance().setWritablePath(scratch.path() + "data/");
        AudioEngine::getInstance().useBackend(std::make_unique<SilentAudioBackend>());
        AudioManager::getInstance().reset();
        DataManager::getInstance()->unload();
        DataManager::getInstance()->load(content + "data/data.json", false);
        LocalizationManager::getInstance().initWithLanguage("en", "");
        platform::ServiceSettings::reload();
        auto recordingOpener = std::make_unique<RecordingOpener>();
        opener = recordingOpener.get();
        opener->opened = &opened;
        platform::UrlOpener::set(std::move(recordingOpener));
        UserDataManager::getInstance().setSeam(std::make_unique<UserDataSeam>());
        UserDataManager::getInstance().init();
        ChapterLevelManager::getInstance().setCurrentChapterLevel(1, 1);
        UIManager::getInstance().resetForTesting();
        UIManager::getInstance().setGameSeam(&game);
        scene = Scene::create();
        Director::getInstance()->runWithScene(scene);
        step();
    }

    void TearDown() override
    {
        // The store is the process's one: leave it as a new player's, for the
        // tests that come after.
        std::filesystem::remove_all(scratch.path() + "data/");
        UserDataManager::getInstance().init();
        UIManager::getInstance().resetForTesting();
        Director::getInstance()->reset();
        ReleasePool::getInstance().clear();
        platform::UrlOpener::set(nullptr);
        DataManager::getInstance()->unload();
        ChapterLevelManager::getInstance().setCurrentChapterLevel(0, 0);
        AudioManager::getInstance().reset();
        AudioEngine::getInstance().useBackend(nullptr);
        FileUtils::getInstance().setWritablePath("");
        FileUtils::getInstance().setSearchPaths(_savedPaths);
        platform::ServiceSettings::reload();
    }

    static void step(int frames = 1)
    {
        for (int i = 0; i < frames; ++i) Director::getInstance()->mainLoop(1.0f / 60.0f);
    }

    // A pad key pressed and let go, as the controller manager posts it.
    static void pad(int key)
    {
        ControllerManager* manager = ModalManager::getControllerManager();
        for (int type : {ControllerEventType::Pressed, ControllerEventType::Released}) {
            ControllerEventData data(type, key);
            manager->getMessageCenter()->postMessage(0, &data);
        }
    }

    // Every node of type T that is a direct child of the scene.
    template <typename T>
    std::vector<T*> onScene() const
    {
        std::vector<T*> found;
        for (Node* child : scene->getChildren()) {
            if (auto* node = dynamic_cast<T*>(child)) found.push_back(node);
        }
        return found;
    }

    ScratchDir scratch;
    Scene* scene = nullptr;
    RecordingGame game;
    RecordingOpener* opener = nullptr;
    std::vector<std::string> opened;

private:
    std::vector<std::string> _savedPaths;
};

} // namespace pw::test
