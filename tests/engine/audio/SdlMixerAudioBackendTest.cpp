// The SDL_mixer back end on SDL's dummy audio driver, playing a tiny WAV file
// written by the test: effect ids, stopping, and a reused channel that must not
// let an old id reach the new effect.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/SdlMixerAudioBackend.h"
#include "engine/platform/ScratchDir.h"

namespace pw {
namespace {

// 16-bit PCM mono at 44.1 kHz: a RIFF header and `frames` samples of a quiet saw.
std::vector<unsigned char> makeWav(std::uint32_t frames)
{
    std::vector<unsigned char> bytes;
    auto put32 = [&bytes](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<unsigned char>(v >> (8 * i)));
    };
    auto put16 = [&bytes](std::uint16_t v) {
        bytes.push_back(static_cast<unsigned char>(v));
        bytes.push_back(static_cast<unsigned char>(v >> 8));
    };
    auto tag = [&bytes](const char* t) { bytes.insert(bytes.end(), t, t + 4); };
    const std::uint32_t dataSize = frames * 2;
    tag("RIFF");
    put32(36 + dataSize);
    tag("WAVE");
    tag("fmt ");
    put32(16);
    put16(1);         // PCM
    put16(1);         // mono
    put32(44100);     // frames per second
    put32(44100 * 2); // bytes per second
    put16(2);         // bytes per frame
    put16(16);        // bits per sample
    tag("data");
    put32(dataSize);
    for (std::uint32_t i = 0; i < frames; ++i) put16(static_cast<std::uint16_t>((i % 64) * 64));
    return bytes;
}

class SdlMixerAudioBackendTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(scratch.isValid());
        blip = scratch.write("blip.wav", makeWav(441)); // 10 ms
        hum = scratch.write("hum.wav", makeWav(4410));
        std::string failure;
        audio = SdlMixerAudioBackend::open(failure);
        if (!audio) GTEST_SKIP() << "SDL's dummy audio driver does not open here: " << failure;
    }

    test::ScopedEnv driver{"SDL_AUDIODRIVER", "dummy"}; // before the back end starts SDL audio
    test::ScratchDir scratch;
    std::string blip, hum;
    std::unique_ptr<SdlMixerAudioBackend> audio;
};

TEST_F(SdlMixerAudioBackendTest, TwoLoopsGetTwoIdsAndStopSeparately)
{
    unsigned first = audio->playEffect(hum, true);
    unsigned second = audio->playEffect(hum, true);
    ASSERT_NE(first, 0U);
    ASSERT_NE(second, 0U);
    EXPECT_NE(first, second);
    EXPECT_NE(audio->getChannelOf(first), audio->getChannelOf(second));
    EXPECT_TRUE(audio->isEffectPlaying(first));
    EXPECT_TRUE(audio->isEffectPlaying(second));

    audio->pauseEffect(first);
    EXPECT_FALSE(audio->isEffectPlaying(first));
    audio->resumeEffect(first);
    EXPECT_TRUE(audio->isEffectPlaying(first));

    audio->stopEffect(first);
    EXPECT_FALSE(audio->isEffectPlaying(first));
    EXPECT_TRUE(audio->isEffectPlaying(second));

    audio->stopAllEffects();
    EXPECT_FALSE(audio->isEffectPlaying(second));
}

TEST_F(SdlMixerAudioBackendTest, AnOldIdNeverReachesTheEffectThatTookItsChannel)
{
    unsigned old = audio->playEffect(hum, true);
    ASSERT_NE(old, 0U);
    int channel = audio->getChannelOf(old);
    // Freeing the data halts its channel behind the id's back, as an ending does.
    audio->unloadEffect(hum);
    EXPECT_FALSE(audio->isEffectPlaying(old));

    unsigned fresh = audio->playEffect(hum, true);
    ASSERT_NE(fresh, 0U);
    ASSERT_EQ(audio->getChannelOf(fresh), channel) << "the freed channel should be the first free one";
    EXPECT_EQ(audio->getChannelOf(old), -1);

    audio->stopEffect(old);
    audio->pauseEffect(old);
    EXPECT_TRUE(audio->isEffectPlaying(fresh));
    EXPECT_FALSE(audio->isEffectPlaying(old));

    audio->update(0.0f); // the stale finished flag of the channel must not retire the new owner
    EXPECT_EQ(audio->getChannelOf(fresh), channel);
    EXPECT_TRUE(audio->isEffectPlaying(fresh));
}

TEST_F(SdlMixerAudioBackendTest, AnEffectThatEndsIsRetiredByUpdate)
{
    unsigned id = audio->playEffect(blip, false);
    ASSERT_NE(id, 0U);
    // The dummy driver consumes sound at about real speed; 10 ms of sound ends
    // long before this bound, which only keeps a broken driver from hanging.
    for (int i = 0; i < 1000 && audio->isEffectPlaying(id); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_FALSE(audio->isEffectPlaying(id));
    audio->update(0.0f);
    EXPECT_EQ(audio->getChannelOf(id), -1);
}

TEST_F(SdlMixerAudioBackendTest, BadFilesGiveNoIdAndMusicPausesAndResumes)
{
    std::string junk = scratch.write("junk.wav", "RIFF\x10\0\0\0WAVEnot really");
    EXPECT_EQ(audio->playEffect(junk, false), 0U);
    EXPECT_FALSE(audio->preloadEffect(scratch.path() + "missing.wav"));
    EXPECT_FALSE(audio->playBackgroundMusic(junk, true));

    ASSERT_TRUE(audio->playBackgroundMusic(hum, true));
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    audio->pauseBackgroundMusic();
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    audio->resumeBackgroundMusic();
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    audio->stopBackgroundMusic(true);
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
}

TEST_F(SdlMixerAudioBackendTest, ShutdownClosesTheDeviceForTheNextOpen)
{
    unsigned id = audio->playEffect(hum, true);
    std::string failure;
    EXPECT_EQ(SdlMixerAudioBackend::open(failure), nullptr); // one device per process
    audio->shutdown();
    audio->shutdown();
    EXPECT_FALSE(audio->isEffectPlaying(id));
    EXPECT_EQ(audio->playEffect(hum, true), 0U);

    // The front picks SDL_mixer when a device opens and the silent back end
    // when headless.
    AudioEngine& engine = AudioEngine::getInstance();
    EXPECT_TRUE(engine.startDefault(false));
    EXPECT_STREQ(engine.getBackend().getName(), "sdl_mixer");
    EXPECT_FALSE(engine.startDefault(true));
    EXPECT_STREQ(engine.getBackend().getName(), "silent");
    engine.shutdown();
}

} // namespace
} // namespace pw
