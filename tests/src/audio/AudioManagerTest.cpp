// Music and effects by name over the silent back end: the nesting enable
// counter, the first registration winning, and music asked for while silent.
#include <gtest/gtest.h>

#include "audio/AudioManager.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/ScratchDir.h"

using namespace pw;

namespace {

class AudioManagerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        saved = FileUtils::getInstance().getSearchPaths();
        for (const char* f : {"audio/BGM/menu_theme.mp3", "audio/BGM/forest.mp3", "audio/ogg/jump.ogg",
                              "audio/ogg/jump_other.ogg"}) {
            scratch.write(f, "x");
        }
        FileUtils::getInstance().setSearchPaths({scratch.path()});
        auto backend = std::make_unique<SilentAudioBackend>();
        silent = backend.get();
        AudioEngine::getInstance().useBackend(std::move(backend));
        AudioManager& audio = AudioManager::getInstance();
        audio.reset();
        Json::Value entry;
        entry["bgm"]["menu"] = "menu_theme";
        entry["bgm"]["chapter_1"] = "forest";
        entry["effect"]["jump"] = "jump";
        entry["effect"]["broken"] = 12; // not a file name: skipped
        audio.preload(entry);
    }
    void TearDown() override
    {
        AudioManager::getInstance().reset();
        AudioEngine::getInstance().useBackend(nullptr);
        FileUtils::getInstance().setSearchPaths(saved);
    }
    test::ScratchDir scratch;
    std::vector<std::string> saved;
    SilentAudioBackend* silent = nullptr;
};

bool endsWith(const std::string& s, const std::string& tail)
{
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

} // namespace

TEST_F(AudioManagerTest, NamesPlayTheirFilesAndTypesDoNotMix)
{
    AudioManager& audio = AudioManager::getInstance();
    audio.playBGM("menu", true);
    EXPECT_TRUE(endsWith(silent->getMusicPath(), "audio/BGM/menu_theme.mp3"));
    EXPECT_EQ(audio.getCurrentBGM(), "menu");
    EXPECT_GT(audio.playSE("jump", false), 0);
    EXPECT_EQ(audio.playSE("nothing", false), -1);
    audio.playBGM("jump", true); // an effect is not music
    EXPECT_EQ(audio.getCurrentBGM(), "menu");
    // The first registration of a name wins.
    audio.preloadSE("jump", "jump_other");
    audio.playSE("jump", false);
    EXPECT_EQ(silent->getEffectPlayCount("audio/ogg/jump_other.ogg"), 0u);
}

TEST_F(AudioManagerTest, SilenceNestsAndMusicAskedForMeanwhileStartsAfter)
{
    AudioManager& audio = AudioManager::getInstance();
    audio.playBGM("menu", true);
    audio.setEnable(false); // the background
    audio.setEnable(false); // an advertisement on top
    EXPECT_TRUE(silent->isMusicPaused());
    EXPECT_EQ(audio.playSE("jump", false), -1);
    audio.playBGM("chapter_1", true); // the level changed behind the advertisement
    audio.setEnable(true);
    EXPECT_FALSE(audio.isEnabled());
    EXPECT_TRUE(endsWith(silent->getMusicPath(), "menu_theme.mp3"));
    audio.setEnable(true);
    EXPECT_TRUE(audio.isEnabled());
    EXPECT_TRUE(endsWith(silent->getMusicPath(), "forest.mp3"));
    EXPECT_FALSE(silent->isMusicPaused());

    // Without a new request, coming back resumes what was playing.
    audio.toggleEnable();
    EXPECT_TRUE(silent->isMusicPaused());
    audio.toggleEnable();
    EXPECT_FALSE(silent->isMusicPaused());
    EXPECT_EQ(audio.getCurrentBGM(), "chapter_1");
}
