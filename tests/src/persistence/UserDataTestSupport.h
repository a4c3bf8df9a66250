// A user data store in a scratch directory, with a seam that records what the
// store tells the rest of the game and a clock the test sets.
#pragma once

#include <memory>
#include <new>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "data/ChapterLevelManager.h"
#include "data/ValueHelper.h"
#include "engine/core/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/ScratchDir.h"
#include "persistence/UserDataFile.h"
#include "persistence/UserDataManagerImpl.h"

namespace pw::test {

// Documents compare as their file text, which failures can show.
inline std::string text(const Json::Value& document)
{
    return ValueHelper::convertJsonToString(document);
}

class RecordingSeam final : public UserDataSeam {
public:
    std::string userId;
    int today = 45000;
    std::string now = "20240314150926";
    std::vector<std::string> achievements;
    std::vector<std::string> uploads;
    std::vector<int> coinsShown;
    std::vector<std::string> savesFailing;
    int soundApplied = 0;

    // Asking for the user id is the first thing a load does; thrown from
    // there, it stands for running out of memory anywhere in the load.
    mutable int outOfMemoryOnUserId = 0;
    std::string getPlatformUserId() const override
    {
        if (outOfMemoryOnUserId > 0 && outOfMemoryOnUserId-- > 0) throw std::bad_alloc();
        return userId;
    }
    void reportAchievement(const std::string& name) override { achievements.push_back(name); }
    void uploadUserFile(const std::string& path) override { uploads.push_back(path); }
    void updateCoinsViews(int coins) override { coinsShown.push_back(coins); }
    void tellSavesFailing(const std::string& path) override { savesFailing.push_back(path); }
    void applySoundSettings(bool, bool) override { ++soundApplied; }
    int getToday() const override { return today; }
    std::string getLocalTimeString() const override { return now; }
};

class UserDataTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        FileUtils::getInstance().setWritablePath(dir.path());
        filePath = dir.path() + UserDataFile::kFileName;
        store = makeStore(seam);
    }

    void TearDown() override
    {
        store.reset();
        ChapterLevelManager::getInstance().setCurrentChapterLevel(0, 0);
        Director::getInstance()->reset();
        FileUtils::getInstance().setWritablePath("");
    }

    // A store reading the same directory; `seamOut` points at its seam.
    std::unique_ptr<UserDataManagerImpl> makeStore(RecordingSeam*& seamOut) const
    {
        auto made = std::make_unique<UserDataManagerImpl>();
        auto recording = std::make_unique<RecordingSeam>();
        seamOut = recording.get();
        made->setSeam(std::move(recording));
        return made;
    }

    static void runFrames(int frames)
    {
        for (int i = 0; i < frames; ++i) Director::getInstance()->mainLoop();
    }

    bool fileExists() const { return std::filesystem::exists(filePath); }
    std::string fileBytes() const { return ScratchDir::read(filePath); }

    // The file as the game writes it: scrambled compact JSON.
    void writeDocument(const Json::Value& document) const
    {
        ASSERT_TRUE(ValueHelper::writeJsonToFile(document, filePath, true));
    }

    static Json::Value documentWith(const char* key, const Json::Value& value)
    {
        Json::Value document;
        document["data_version"] = 0;
        // As every loaded document has it, so that a load alone changes nothing.
        document["Configure"]["AutoRecover"] = true;
        document["Configure"][key] = value;
        return document;
    }

    ScratchDir dir;
    std::string filePath;
    RecordingSeam* seam = nullptr;
    std::unique_ptr<UserDataManagerImpl> store;
};

} // namespace pw::test
