// The silent back end's books: what a headless run would have played, with the
// same ids, pause state and endings a real device gives.
#include <gtest/gtest.h>

#include <set>

#include "engine/audio/SilentAudioBackend.h"
#include "engine/platform/ScratchDir.h"

namespace pw {
namespace {

// Each test starts with a fresh back end and its own scratch files, because gtest builds a new
// fixture object for every test. No ids, counters or pause state carry over, and playback time
// moves only when a test calls update().
class SilentAudioBackendTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(scratch.isValid());
        // The files hold plain text, so only their presence counts here. The subfolders matter
        // too, since later checks look files up by the tail of their path.
        jump = scratch.write("audio/ogg/jump.ogg", "not decoded here");
        wind = scratch.write("audio/ogg/wind.ogg", "not decoded here");
        theme = scratch.write("audio/BGM/theme.mp3", "not decoded here");
    }

    // Members are destroyed in reverse order, so audio goes before the directory its paths point
    // into.
    test::ScratchDir scratch;
    std::string jump, wind, theme;
    SilentAudioBackend audio;
};

TEST_F(SilentAudioBackendTest, EveryPlayGetsItsOwnIdAndStopsOnlyThatOne)
{
    unsigned windA = audio.playEffect(wind, true);
    unsigned windB = audio.playEffect(wind, true);
    unsigned hop = audio.playEffect(jump, false);
    // A set drops duplicates, so a size of 3 proves the ids differ. It is kept to test the id of a
    // later play as well.
    std::set<unsigned> ids{windA, windB, hop};
    EXPECT_EQ(ids.size(), 3U);
    EXPECT_EQ(ids.count(0U), 0U);
    EXPECT_TRUE(audio.isEffectPlaying(windA));
    EXPECT_TRUE(audio.isEffectPlaying(windB));

    audio.stopEffect(windA);
    EXPECT_FALSE(audio.isEffectPlaying(windA));
    EXPECT_TRUE(audio.isEffectPlaying(windB));
    audio.stopEffect(windA); // stopping twice is harmless
    EXPECT_TRUE(audio.isEffectPlaying(windB));

    audio.stopAllEffects();
    EXPECT_FALSE(audio.isEffectPlaying(windB));
    EXPECT_FALSE(audio.isEffectPlaying(hop));
    EXPECT_EQ(audio.getActiveEffectCount(), 0U);

    // An id is never handed out again, even after everything stopped.
    EXPECT_EQ(ids.count(audio.playEffect(wind, true)), 0U);
    // Two plays at the start and one after stopAllEffects() make 3, so stopping takes nothing off
    // the count. A query matches whole trailing path parts: "ogg/jump.ogg" fits, while "p.ogg"
    // only shares letters with "jump.ogg".
    EXPECT_EQ(audio.getEffectPlayCount("audio/ogg/wind.ogg"), 3U);
    EXPECT_EQ(audio.getEffectPlayCount("ogg/jump.ogg"), 1U);
    EXPECT_EQ(audio.getEffectPlayCount("jump.ogg"), 1U);
    EXPECT_EQ(audio.getEffectPlayCount("p.ogg"), 0U); // a name, not any suffix
}

TEST_F(SilentAudioBackendTest, OneShotEndsOnTheNextTickUnlessPaused)
{
    unsigned loop = audio.playEffect(wind, true);
    unsigned once = audio.playEffect(jump, false);
    unsigned held = audio.playEffect(jump, false);
    audio.pauseEffect(held);
    EXPECT_TRUE(audio.isEffectPlaying(once));
    // A paused effect counts as not playing, so isEffectPaused() is what tells it from one that
    // has ended.
    EXPECT_FALSE(audio.isEffectPlaying(held));
    EXPECT_TRUE(audio.isEffectPaused(held));

    audio.update(1.0f / 60.0f);
    EXPECT_TRUE(audio.isEffectPlaying(loop));
    EXPECT_FALSE(audio.isEffectPlaying(once));
    EXPECT_TRUE(audio.isEffectPaused(held)); // a paused one-shot waits

    audio.resumeEffect(held);
    EXPECT_TRUE(audio.isEffectPlaying(held));
    // This effect outlived the first tick only because it was paused; once resumed, it ends on the
    // next tick like any one-shot.
    audio.update(1.0f / 60.0f);
    EXPECT_FALSE(audio.isEffectPlaying(held));

    audio.pauseAllEffects();
    EXPECT_FALSE(audio.isEffectPlaying(loop));
    audio.resumeAllEffects();
    EXPECT_TRUE(audio.isEffectPlaying(loop));
}

TEST_F(SilentAudioBackendTest, MissingFileFailsAsOnADevice)
{
    // The path is built but never written, so the file does not exist.
    std::string missing = scratch.path() + "audio/ogg/none.ogg";
    EXPECT_EQ(audio.playEffect(missing, false), 0U);
    EXPECT_FALSE(audio.preloadEffect(missing));
    EXPECT_FALSE(audio.playBackgroundMusic(missing, true));
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    EXPECT_EQ(audio.getCounters().effectPlays, 0U);
    // The effect play, the preload and the music play each add one failed load, and the failed
    // play is not counted as a play.
    EXPECT_EQ(audio.getCounters().failedLoads, 3U);
}

TEST_F(SilentAudioBackendTest, UnloadingAnEffectStopsWhatPlaysFromIt)
{
    ASSERT_TRUE(audio.preloadEffect(wind));
    EXPECT_TRUE(audio.isEffectLoaded("wind.ogg"));
    unsigned windId = audio.playEffect(wind, true);
    // Both effects loop and no tick runs, so only the unload can end the first one.
    unsigned jumpId = audio.playEffect(jump, true);
    audio.unloadEffect(wind);
    EXPECT_FALSE(audio.isEffectLoaded("wind.ogg"));
    EXPECT_FALSE(audio.isEffectPlaying(windId));
    EXPECT_TRUE(audio.isEffectPlaying(jumpId));
}

TEST_F(SilentAudioBackendTest, MusicPausesResumesAndStops)
{
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    audio.resumeBackgroundMusic(); // nothing to resume
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());

    ASSERT_TRUE(audio.playBackgroundMusic(theme, true));
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
    EXPECT_TRUE(audio.isMusicLooping());
    EXPECT_EQ(audio.getMusicPath(), theme);

    audio.pauseBackgroundMusic();
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    EXPECT_TRUE(audio.isMusicPaused());
    audio.resumeBackgroundMusic();
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());

    audio.update(100.0f); // music has no known length: it goes on
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());

    // The flag decides whether the track's data goes too: false stops it but keeps it loaded, true
    // also unloads it.
    audio.stopBackgroundMusic(false);
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    EXPECT_TRUE(audio.isMusicLoaded("BGM/theme.mp3"));
    audio.resumeBackgroundMusic(); // a stopped track does not come back
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    audio.stopBackgroundMusic(true);
    EXPECT_FALSE(audio.isMusicLoaded("BGM/theme.mp3"));
}

TEST_F(SilentAudioBackendTest, NothingPlaysAfterShutdown)
{
    unsigned id = audio.playEffect(wind, true);
    audio.playBackgroundMusic(theme, true);
    audio.shutdown();
    // A second shutdown must be harmless.
    audio.shutdown();
    EXPECT_TRUE(audio.isShutDown());
    EXPECT_FALSE(audio.isEffectPlaying(id));
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    // The file still exists, so the refusal comes from the shutdown and not from a failed lookup.
    EXPECT_EQ(audio.playEffect(wind, true), 0U);
    EXPECT_FALSE(audio.playBackgroundMusic(theme, true));
}

} // namespace
} // namespace pw
