// SDL_mixer back end. SDL_mixer reports an ended channel from its audio thread
// (or from inside a halt call); that callback only raises a per-channel atomic
// flag, and update() on the main thread does the bookkeeping.
#include "engine/audio/SdlMixerAudioBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <atomic>
#include <cmath>

#include "engine/base/Log.h"

namespace pw {
namespace {

constexpr int kFrequency = 44100;
constexpr int kOutputChannels = 2;
constexpr int kChunkFrames = 1024;

std::atomic<bool> g_deviceInUse{false};
std::array<std::atomic<bool>, SdlMixerAudioBackend::kChannelCount> g_channelEnded{};

// Runs on the audio thread with the device locked: touch nothing but the flag.
void SDLCALL onChannelFinished(int channel)
{
    if (channel >= 0 && channel < SdlMixerAudioBackend::kChannelCount) {
        g_channelEnded[static_cast<std::size_t>(channel)].store(true, std::memory_order_release);
    }
}

int toMixerVolume(float volume)
{
    return static_cast<int>(std::lround(volume * static_cast<float>(MIX_MAX_VOLUME)));
}

} // namespace

struct SdlMixerAudioBackend::MusicData {
    Mix_Music* music = nullptr;
    ~MusicData()
    {
        if (music) Mix_FreeMusic(music);
    }
};

std::unique_ptr<SdlMixerAudioBackend> SdlMixerAudioBackend::open(std::string& failure)
{
    if (g_deviceInUse.exchange(true)) {
        failure = "the audio device is already open";
        return nullptr;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        failure = SDL_GetError();
        g_deviceInUse = false;
        return nullptr;
    }
    if (Mix_OpenAudio(kFrequency, MIX_DEFAULT_FORMAT, kOutputChannels, kChunkFrames) != 0) {
        failure = Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        g_deviceInUse = false;
        return nullptr;
    }
    // Asked for now so that a missing decoder shows at start, not at the first sound.
    const int wanted = MIX_INIT_OGG | MIX_INIT_MP3;
    if ((Mix_Init(wanted) & wanted) != wanted) {
        logInfo(std::string("audio: not every decoder is available: ") + Mix_GetError());
    }
    Mix_AllocateChannels(kChannelCount);
    // SDL_mixer stores a channel's pause as the tick count it happened at, so
    // a pause while the tick count still reads 0 would be lost.
    while (SDL_GetTicks() == 0) SDL_Delay(1);
    for (auto& ended : g_channelEnded) ended.store(false);
    Mix_ChannelFinished(&onChannelFinished);

    std::unique_ptr<SdlMixerAudioBackend> backend(new SdlMixerAudioBackend());
    backend->_open = true;
    return backend;
}

SdlMixerAudioBackend::~SdlMixerAudioBackend()
{
    shutdown();
}

void SdlMixerAudioBackend::shutdown()
{
    if (!_open.exchange(false)) return;
    Mix_ChannelFinished(nullptr);
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    _music.clear();
    _currentMusic.clear();
    {
        std::lock_guard lock(_cacheMutex);
        for (auto& entry : _chunks) Mix_FreeChunk(entry.second);
        _chunks.clear();
        _failedChunks.clear();
    }
    _channelOwner.fill(0);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    g_deviceInUse = false;
}

// --- Effects -----------------------------------------------------------------

Mix_Chunk* SdlMixerAudioBackend::chunkFor(const std::string& path)
{
    {
        std::lock_guard lock(_cacheMutex);
        if (auto it = _chunks.find(path); it != _chunks.end()) return it->second;
        if (_failedChunks.count(path)) return nullptr;
    }
    std::lock_guard load(_loadMutex);
    {
        // The other thread may have finished this very file while we waited.
        std::lock_guard lock(_cacheMutex);
        if (auto it = _chunks.find(path); it != _chunks.end()) return it->second;
        if (_failedChunks.count(path)) return nullptr;
    }
    Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
    std::lock_guard lock(_cacheMutex);
    if (!chunk) {
        _failedChunks.insert(path);
        logWarning("audio: cannot load effect '" + path + "': " + Mix_GetError());
        return nullptr;
    }
    _chunks.emplace(path, chunk);
    return chunk;
}

bool SdlMixerAudioBackend::preloadEffect(const std::string& path)
{
    return _open && chunkFor(path) != nullptr;
}

unsigned SdlMixerAudioBackend::playEffect(const std::string& path, bool loop)
{
    if (!_open) return 0;
    Mix_Chunk* chunk = chunkFor(path);
    if (!chunk) return 0;
    int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    if (channel < 0 || channel >= kChannelCount) {
        logDebug("audio: no free channel for '" + path + "'");
        return 0;
    }
    unsigned id = _nextId++;
    if (_nextId == 0) _nextId = 1; // 0 means "no effect" to callers
    // Whatever owned the channel before has ended; its id now finds nothing.
    _channelOwner[static_cast<std::size_t>(channel)] = id;
    return id;
}

int SdlMixerAudioBackend::getChannelOf(unsigned id) const
{
    if (id == 0) return -1;
    for (int channel = 0; channel < kChannelCount; ++channel) {
        if (_channelOwner[static_cast<std::size_t>(channel)] == id) return channel;
    }
    return -1;
}

void SdlMixerAudioBackend::stopEffect(unsigned id)
{
    int channel = getChannelOf(id);
    if (channel < 0) return;
    Mix_HaltChannel(channel);
    _channelOwner[static_cast<std::size_t>(channel)] = 0;
}

void SdlMixerAudioBackend::pauseEffect(unsigned id)
{
    int channel = getChannelOf(id);
    if (channel >= 0) Mix_Pause(channel);
}

void SdlMixerAudioBackend::resumeEffect(unsigned id)
{
    int channel = getChannelOf(id);
    if (channel >= 0) Mix_Resume(channel);
}

void SdlMixerAudioBackend::stopAllEffects()
{
    if (!_open) return;
    Mix_HaltChannel(-1);
    _channelOwner.fill(0);
}

void SdlMixerAudioBackend::pauseAllEffects()
{
    if (_open) Mix_Pause(-1);
}

void SdlMixerAudioBackend::resumeAllEffects()
{
    if (_open) Mix_Resume(-1);
}

void SdlMixerAudioBackend::setEffectsVolume(float volume)
{
    if (_open) Mix_Volume(-1, toMixerVolume(volume));
}

void SdlMixerAudioBackend::unloadEffect(const std::string& path)
{
    if (!_open) return;
    Mix_Chunk* chunk = nullptr;
    {
        std::lock_guard lock(_cacheMutex);
        _failedChunks.erase(path);
        auto it = _chunks.find(path);
        if (it == _chunks.end()) return;
        chunk = it->second;
        _chunks.erase(it);
    }
    // Halts every channel still playing the chunk; their owners are retired by
    // update() through the finished flags like any other ended effect.
    Mix_FreeChunk(chunk);
}

bool SdlMixerAudioBackend::isEffectPlaying(unsigned id) const
{
    int channel = getChannelOf(id);
    // SDL_mixer counts a paused channel as playing.
    return channel >= 0 && Mix_Playing(channel) && !Mix_Paused(channel);
}

void SdlMixerAudioBackend::update(float dt)
{
    (void)dt;
    if (!_open) return;
    for (int channel = 0; channel < kChannelCount; ++channel) {
        auto index = static_cast<std::size_t>(channel);
        if (!g_channelEnded[index].exchange(false, std::memory_order_acq_rel)) continue;
        // The flag may be stale: the channel can already carry a newer effect.
        if (_channelOwner[index] != 0 && !Mix_Playing(channel)) _channelOwner[index] = 0;
    }
}

// --- Music -------------------------------------------------------------------

SdlMixerAudioBackend::MusicData* SdlMixerAudioBackend::musicFor(const std::string& path)
{
    if (auto it = _music.find(path); it != _music.end()) return it->second.get();
    if (_failedMusic.count(path)) return nullptr;
    Mix_Music* music = Mix_LoadMUS(path.c_str());
    if (!music) {
        _failedMusic.insert(path);
        logWarning("audio: cannot load music '" + path + "': " + Mix_GetError());
        return nullptr;
    }
    auto data = std::make_unique<MusicData>();
    data->music = music;
    return _music.emplace(path, std::move(data)).first->second.get();
}

bool SdlMixerAudioBackend::preloadBackgroundMusic(const std::string& path)
{
    return _open && musicFor(path) != nullptr;
}

bool SdlMixerAudioBackend::playBackgroundMusic(const std::string& path, bool loop)
{
    if (!_open) return false;
    MusicData* data = musicFor(path);
    if (!data) return false;
    if (Mix_PlayMusic(data->music, loop ? -1 : 1) != 0) {
        logWarning("audio: cannot play music '" + path + "': " + Mix_GetError());
        return false;
    }
    _currentMusic = path;
    return true;
}

void SdlMixerAudioBackend::stopBackgroundMusic(bool releaseData)
{
    if (!_open) return;
    Mix_HaltMusic();
    if (releaseData && !_currentMusic.empty()) {
        _music.erase(_currentMusic);
        _failedMusic.erase(_currentMusic);
        _currentMusic.clear();
    }
}

void SdlMixerAudioBackend::pauseBackgroundMusic()
{
    if (_open) Mix_PauseMusic();
}

void SdlMixerAudioBackend::resumeBackgroundMusic()
{
    if (_open) Mix_ResumeMusic();
}

bool SdlMixerAudioBackend::isBackgroundMusicPlaying() const
{
    return _open && Mix_PlayingMusic() && !Mix_PausedMusic();
}

void SdlMixerAudioBackend::setBackgroundMusicVolume(float volume)
{
    if (_open) Mix_VolumeMusic(toMixerVolume(volume));
}

} // namespace pw
