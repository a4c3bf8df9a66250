// The audio front over the silent back end: game file names, the missing-file
// log, volume clamping, and the enable switch that must not lose the music.
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/ScratchDir.h"

namespace pw {
namespace {

// Runs the shared AudioEngine over a SilentAudioBackend, which plays nothing but records what it
// was told. Tests act through audio and look through silent to see what reached the back end.
class AudioEngineTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(scratch.isValid());
        savedSearchPaths = FileUtils::getInstance().getSearchPaths();
        FileUtils::getInstance().setSearchPaths({scratch.path()});
        // Plain text is enough here: the tests need the files to be found, not decoded.
        scratch.write("audio/ogg/jump.ogg", "sound");
        scratch.write("audio/BGM/theme.mp3", "music");
        scratch.write("audio/BGM/boss.mp3", "music");
        auto backend = std::make_unique<SilentAudioBackend>();
        // The pointer is taken before the move, which leaves the unique_ptr empty. The engine owns
        // the back end from then on, so silent is good only until useBackend is called again.
        silent = backend.get();
        audio.useBackend(std::move(backend));
    }
    void TearDown() override
    {
        // The switch and the volumes belong to the engine and outlast a back end, so they are set
        // back by hand or the next test would inherit them.
        audio.setEnabled(true);
        audio.setBackgroundMusicVolume(1.0f);
        audio.setEffectsVolume(1.0f);
        audio.useBackend(nullptr);
        FileUtils::getInstance().setSearchPaths(savedSearchPaths);
    }

    AudioEngine& audio = AudioEngine::getInstance();
    SilentAudioBackend* silent = nullptr;
    test::ScratchDir scratch;
    std::vector<std::string> savedSearchPaths;
};

// Counts lines, not hits: a line with the name in it twice counts once.
int countLinesNaming(const std::string& text, const std::string& name)
{
    int lines = 0;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        if (text.substr(start, end - start).find(name) != std::string::npos) ++lines;
        // Steps over the newline. If the last line has none, end is the text's size, start becomes
        // one more than that, and the loop stops.
        start = end + 1;
    }
    return lines;
}

TEST_F(AudioEngineTest, GameNamesResolveThroughTheSearchPaths)
{
    unsigned id = audio.playEffect("audio/ogg/jump.ogg");
    EXPECT_NE(id, 0U);
    EXPECT_TRUE(audio.isEffectPlaying(id));
    // The effect is asked for by its game name, while the music path below comes back in full,
    // with the search path in front.
    EXPECT_EQ(silent->getEffectPlayCount("audio/ogg/jump.ogg"), 1U);
    EXPECT_TRUE(audio.playBackgroundMusic("audio/BGM/theme.mp3", true));
    EXPECT_EQ(silent->getMusicPath(), scratch.path() + "audio/BGM/theme.mp3");

    // One tick of a sixtieth of a second is enough to finish an effect that does not loop on the
    // silent back end.
    audio.update(1.0f / 60.0f);
    EXPECT_FALSE(audio.isEffectPlaying(id));
}

TEST_F(AudioEngineTest, MissingFileGivesNothingAndOneLogLine)
{
    LogLevel savedLevel = getLogLevel();
    // Makes sure warnings are printed whatever level the run uses. The results are stored and
    // checked only after the capture has ended and the level is back, so no failed check can leave
    // either in place.
    setLogLevel(LogLevel::Warning);
    ::testing::internal::CaptureStderr();
    unsigned first = audio.playEffect("audio/ogg/nowhere.ogg", true);
    unsigned second = audio.playEffect("audio/ogg/nowhere.ogg", false);
    // The third request for the same missing file, this time as a preload. All three together may
    // log one line.
    bool preloaded = audio.preloadEffect("audio/ogg/nowhere.ogg");
    bool music = audio.playBackgroundMusic("audio/BGM/nowhere.mp3", true);
    // A full path skips the search paths but has to be reported in the same way.
    bool absolute = audio.preloadEffect(scratch.path() + "gone.ogg");
    std::string log = ::testing::internal::GetCapturedStderr();
    setLogLevel(savedLevel);

    EXPECT_EQ(first, 0U);
    EXPECT_EQ(second, 0U);
    EXPECT_FALSE(preloaded);
    EXPECT_FALSE(music);
    EXPECT_FALSE(absolute);
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    EXPECT_EQ(countLinesNaming(log, "nowhere.ogg"), 1) << log;
    EXPECT_EQ(countLinesNaming(log, "nowhere.mp3"), 1) << log;
    EXPECT_EQ(countLinesNaming(log, "gone.ogg"), 1) << log;
    // Missing files are stopped in the engine, and the back end is never asked to play them.
    EXPECT_EQ(silent->getCounters().effectPlays, 0U);
}

TEST_F(AudioEngineTest, VolumesClampToZeroThroughOne)
{
    struct Case {
        float asked;
        float expected;
    };
    // NaN needs its own case: every comparison with it is false, so a simple clamp can let it
    // through. Here it must become 0, while infinity becomes 1. The values in range are exact in
    // binary, so they can be compared with EXPECT_EQ.
    const Case cases[] = {
        {-0.5f, 0.0f}, {0.0f, 0.0f}, {0.25f, 0.25f}, {1.0f, 1.0f}, {3.0f, 1.0f},
        {std::numeric_limits<float>::quiet_NaN(), 0.0f},
        {std::numeric_limits<float>::infinity(), 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.asked);
        audio.setBackgroundMusicVolume(c.asked);
        audio.setEffectsVolume(c.asked);
        EXPECT_EQ(audio.getBackgroundMusicVolume(), c.expected);
        EXPECT_EQ(audio.getEffectsVolume(), c.expected);
        // Checked on the back end too, since a value clamped only in the getter would still reach
        // the device unclamped.
        EXPECT_EQ(silent->getBackgroundMusicVolume(), c.expected);
        EXPECT_EQ(silent->getEffectsVolume(), c.expected);
    }

    // A new back end gets the volumes already chosen (the user's switches are
    // read before the device opens).
    audio.setEffectsVolume(0.0f);
    auto next = std::make_unique<SilentAudioBackend>();
    // silent refers to the back end being replaced, so the new one needs a pointer of its own.
    SilentAudioBackend* nextSilent = next.get();
    audio.useBackend(std::move(next));
    EXPECT_EQ(nextSilent->getEffectsVolume(), 0.0f);
}

TEST_F(AudioEngineTest, PlayingTheSameTrackAgainRestartsIt)
{
    audio.playBackgroundMusic("audio/BGM/theme.mp3", true);
    // Paused first so that the second play also has to end the pause. The count of 2 then tells a
    // real restart from a mere resume.
    audio.pauseBackgroundMusic();
    audio.playBackgroundMusic("audio/BGM/theme.mp3", true);
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
    EXPECT_EQ(silent->getCounters().musicPlays, 2U);
}

TEST_F(AudioEngineTest, DisablingSilencesEverythingAndEnablingResumesTheMusic)
{
    audio.playBackgroundMusic("audio/BGM/theme.mp3", true);
    // Looping, so it could not have ended by itself before the checks below.
    unsigned wind = audio.playEffect("audio/ogg/jump.ogg", true);

    audio.setEnabled(false);
    EXPECT_FALSE(audio.isEnabled());
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    // Music is paused in the back end rather than stopped, which is what lets it go on later
    // without a second play. Effects are stopped outright, as the active count of 0 below shows.
    EXPECT_TRUE(silent->isMusicPaused());
    EXPECT_FALSE(audio.isEffectPlaying(wind));
    // The file exists, so the 0 comes from the switch alone.
    EXPECT_EQ(audio.playEffect("audio/ogg/jump.ogg", false), 0U);
    audio.resumeBackgroundMusic(); // must not sound while disabled
    audio.resumeAllEffects();
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    EXPECT_EQ(silent->getActiveEffectCount(), 0U);

    audio.setEnabled(true);
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
    EXPECT_EQ(silent->getMusicPath(), scratch.path() + "audio/BGM/theme.mp3");
    EXPECT_EQ(silent->getCounters().musicPlays, 1U); // resumed, not restarted
    EXPECT_NE(audio.playEffect("audio/ogg/jump.ogg", false), 0U);
}

TEST_F(AudioEngineTest, MusicAskedForWhileDisabledStartsOnEnabling)
{
    // An advertisement is on screen when the level changes its music.
    audio.playBackgroundMusic("audio/BGM/theme.mp3", true);
    audio.setEnabled(false);
    // The request is accepted though nothing sounds: the engine keeps it until it is enabled. The
    // play count stays at 1 because the back end has not heard of boss.mp3 yet.
    EXPECT_TRUE(audio.playBackgroundMusic("audio/BGM/boss.mp3", false));
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    EXPECT_EQ(silent->getCounters().musicPlays, 1U);

    // A second switch-off must not overwrite what the first one remembered, or the waiting boss
    // track would be lost.
    audio.setEnabled(false); // already off: no change
    audio.setEnabled(true);
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
    EXPECT_EQ(silent->getMusicPath(), scratch.path() + "audio/BGM/boss.mp3");
    // The loop flag is kept together with the file name. The theme looped and the boss track was
    // asked for without looping, so a flag left over from before would show.
    EXPECT_FALSE(silent->isMusicLooping());

    // A stop while disabled cancels the request.
    audio.setEnabled(false);
    audio.playBackgroundMusic("audio/BGM/theme.mp3", true);
    // Cancels the waiting theme and also the boss track that was playing at the switch-off, so
    // enabling finds nothing to start.
    audio.stopBackgroundMusic();
    audio.setEnabled(true);
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
}

TEST_F(AudioEngineTest, MusicPausedByTheGameStaysPausedAfterEnabling)
{
    audio.playBackgroundMusic("audio/BGM/theme.mp3", true);
    // The pause comes before the switch-off, so the engine has to tell a pause made by the game
    // from its own. Enabling may undo only its own.
    audio.pauseBackgroundMusic();
    audio.setEnabled(false);
    audio.setEnabled(true);
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    EXPECT_TRUE(silent->isMusicPaused());
}

TEST_F(AudioEngineTest, ShutdownIsSafeTwiceAndLeavesNothingPlaying)
{
    audio.playBackgroundMusic("audio/BGM/theme.mp3", true);
    unsigned id = audio.playEffect("audio/ogg/jump.ogg", true);
    audio.shutdown();
    // The second call finds everything already shut down and must do nothing.
    audio.shutdown();
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    // The id comes from before the shutdown. Asking about it must still work and answer false.
    EXPECT_FALSE(audio.isEffectPlaying(id));
    // After a shutdown, playing an existing file gives 0, the same answer as for a missing one.
    EXPECT_EQ(audio.playEffect("audio/ogg/jump.ogg", false), 0U);
}

} // namespace
} // namespace pw
