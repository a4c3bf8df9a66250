// The back end that plays through SDL_mixer: one music stream and 32 effect
// channels on a 44.1 kHz stereo device. Effects are decoded once per path and
// kept until unloaded; effect ids map to the channel they play on.
//
// One device per process: SDL_mixer's channel-finished callback is global, so
// a second open() while one back end is open is refused.
#pragma once

#include <array>
#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "engine/audio/AudioBackend.h"

struct Mix_Chunk;

namespace pw {

class SdlMixerAudioBackend final : public AudioBackend {
public:
    static constexpr int kChannelCount = 32;

    // Starts SDL's audio subsystem and opens the default device; null, with
    // SDL's reason in failure, when there is none (the caller goes silent).
    static std::unique_ptr<SdlMixerAudioBackend> open(std::string& failure);

    ~SdlMixerAudioBackend() override;
    SdlMixerAudioBackend(const SdlMixerAudioBackend&) = delete;
    SdlMixerAudioBackend& operator=(const SdlMixerAudioBackend&) = delete;

    const char* getName() const override { return "sdl_mixer"; }

    bool preloadBackgroundMusic(const std::string& path) override;
    bool playBackgroundMusic(const std::string& path, bool loop) override;
    void stopBackgroundMusic(bool releaseData) override;
    void pauseBackgroundMusic() override;
    void resumeBackgroundMusic() override;
    bool isBackgroundMusicPlaying() const override;
    void setBackgroundMusicVolume(float volume) override;

    bool preloadEffect(const std::string& path) override;
    unsigned playEffect(const std::string& path, bool loop) override;
    void stopEffect(unsigned id) override;
    void pauseEffect(unsigned id) override;
    void resumeEffect(unsigned id) override;
    void stopAllEffects() override;
    void pauseAllEffects() override;
    void resumeAllEffects() override;
    void setEffectsVolume(float volume) override;
    void unloadEffect(const std::string& path) override;
    bool isEffectPlaying(unsigned id) const override;

    void update(float dt) override;
    void shutdown() override;

    // The channel an effect id owns, or -1 once it has ended, been stopped or
    // lost its channel to a newer effect.
    int getChannelOf(unsigned id) const;

private:
    struct MusicData;

    SdlMixerAudioBackend() = default;

    Mix_Chunk* chunkFor(const std::string& path);
    MusicData* musicFor(const std::string& path);

    std::atomic<bool> _open{false}; // read by preloadEffect on the preload thread

    // _loadMutex makes decodes one at a time (the same file is never decoded
    // twice when the main thread asks for what the preload thread is reading);
    // _cacheMutex is held only for map look-ups, so a long decode never blocks
    // the main thread playing an effect that is already loaded.
    std::mutex _loadMutex;
    mutable std::mutex _cacheMutex;
    std::unordered_map<std::string, Mix_Chunk*> _chunks;
    std::unordered_set<std::string> _failedChunks; // logged once, not retried until unloaded

    // Main thread only. The id each channel plays now (0 for none). An id's
    // channel is found by looking for the id here, so an old id whose channel
    // was taken by a newer effect can never reach the new one.
    std::array<unsigned, kChannelCount> _channelOwner{};
    unsigned _nextId = 1;

    std::unordered_map<std::string, std::unique_ptr<MusicData>> _music;
    std::unordered_set<std::string> _failedMusic;
    std::string _currentMusic;
};

} // namespace pw
