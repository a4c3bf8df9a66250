/*
 * Maps short names to audio files and passes playback on to the audio engine. Names must be
 * registered before they can play, and music and effects share one map, told apart by their type.
 * Playback also depends on the enable counter: while it is below one, a music request is
 * remembered and an effect is dropped. Mute switches and volumes are kept separately and combined
 * whenever either changes.
 */
#include "audio/AudioManager.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioEngine.h"

namespace pw {

AudioManager& AudioManager::getInstance()
{
    // Never destroyed: the engine's audio is shut down by the application at exit.
    static AudioManager* instance = new AudioManager();
    return *instance;
}

void AudioManager::preload(const Json::Value& entry)
{
    if (!entry.isObject()) return;
    auto each = [&](const char* member, auto&& registerOne) {
        // A missing member reads as a null value, which the object test below turns away.
        const Json::Value& names = entry[member];
        if (!names.isObject()) return;
        for (const std::string& name : names.getMemberNames()) {
            if (names[name].isString()) registerOne(name, names[name].asString());
        }
    };
    // Music goes first, so a name listed under both members stays music, and the effect of that
    // name is not registered.
    each("bgm", [this](const std::string& name, const std::string& file) { preloadBGM(name, file); });
    each("effect", [this](const std::string& name, const std::string& file) { preloadSE(name, file); });
}

void AudioManager::preloadBGM(const std::string& name, const std::string& file)
{
    // The first registration of a name wins.
    _audioInfos.try_emplace(name, AudioInfo{0, name, _rootPath + "BGM/" + file + ".mp3"});
}

void AudioManager::preloadSE(const std::string& name, const std::string& file)
{
    auto [it, inserted] = _audioInfos.try_emplace(name, AudioInfo{1, name, _rootPath + "ogg/" + file + ".ogg"});
    // Only a new entry is preloaded; a repeated name keeps its first path and loads nothing.
    if (inserted) AudioEngine::getInstance().preloadEffect(it->second.path);
}

void AudioManager::unloadBGM(const std::string& name)
{
    // The type is checked before erasing, so an effect registered under this name stays.
    if (find(name, 0)) _audioInfos.erase(name);
}

void AudioManager::unloadSE(const std::string& name)
{
    if (const AudioInfo* info = find(name, 1)) {
        // The path belongs to the map entry, so the engine must be told before the entry is
        // erased.
        AudioEngine::getInstance().unloadEffect(info->path);
        _audioInfos.erase(name);
    }
}

const AudioManager::AudioInfo* AudioManager::find(const std::string& name, int type) const
{
    auto it = _audioInfos.find(name);
    return it != _audioInfos.end() && it->second.type == type ? &it->second : nullptr;
}

bool AudioManager::hasBGM(const std::string& name) const
{
    return find(name, 0) != nullptr;
}

bool AudioManager::hasSE(const std::string& name) const
{
    return find(name, 1) != nullptr;
}

void AudioManager::playBGM(const std::string& name, bool loop)
{
    const AudioInfo* info = find(name, 0);
    // An unknown name changes nothing: the current music and any waiting request stay as they
    // were.
    if (!info) return;
    if (!isEnabled()) {
        // Silent for now (an advertisement, the background): keep the request so
        // the music the player should hear starts when sound comes back.
        _pendingBGM = name;
        _pendingLoop = loop;
        return;
    }
    // Music that starts now replaces a request still waiting from a silent spell.
    _pendingBGM.clear();
    _currentBGM = name;
    AudioEngine::getInstance().playBackgroundMusic(info->path, loop);
}

int AudioManager::playSE(const std::string& name, bool loop)
{
    const AudioInfo* info = find(name, 1);
    // Unlike music, an effect asked for while silent is not kept for later.
    if (!info || !isEnabled()) return -1;
    unsigned id = AudioEngine::getInstance().playEffect(info->path, loop);
    // The engine's 0 means that nothing was played, and callers see it as -1.
    return id == 0 ? -1 : static_cast<int>(id);
}

void AudioManager::stopSE(int id)
{
    // Lets callers pass on the -1 of a failed playSE without checking it.
    if (id > 0) AudioEngine::getInstance().stopEffect(static_cast<unsigned>(id));
}

void AudioManager::stopAllEffects()
{
    AudioEngine::getInstance().stopAllEffects();
}

void AudioManager::stopBGM()
{
    // Drops the waiting request too, or music stopped during silence would start when sound
    // returns.
    _pendingBGM.clear();
    AudioEngine::getInstance().stopBackgroundMusic(false);
}

void AudioManager::pauseBGM()
{
    if (_enableCount != 0) AudioEngine::getInstance().pauseBackgroundMusic();
}

void AudioManager::resumeBGM()
{
    if (_enableCount != 0) AudioEngine::getInstance().resumeBackgroundMusic();
}

void AudioManager::setBGMSilence(bool silent)
{
    _musicSilent = silent;
    applyVolumes();
}

void AudioManager::setSESilence(bool silent)
{
    _effectsSilent = silent;
    applyVolumes();
}

void AudioManager::setMusicVolume(float volume)
{
    // Clamping alone would let NaN through, so a value that is not finite becomes full volume.
    // Otherwise 1.5 gives 1 and -0.2 gives 0.
    _musicVolume = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 1.0f;
    applyVolumes();
}

void AudioManager::setEffectVolume(float volume)
{
    _effectVolume = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 1.0f;
    applyVolumes();
}

void AudioManager::applyVolumes() const
{
    // Muting sends zero but leaves the stored volume alone, so unmuting brings back the player's
    // level.
    AudioEngine::getInstance().setBackgroundMusicVolume(_musicSilent ? 0.0f : _musicVolume);
    AudioEngine::getInstance().setEffectsVolume(_effectsSilent ? 0.0f : _effectVolume);
}

void AudioManager::setEnable(bool enable)
{
    bool wasEnabled = isEnabled();
    _enableCount += enable ? 1 : -1;
    // The engine is touched only when the counter crosses between 0 and 1. Two disables take it
    // from 1 to 0 to -1; the first enable reaches 0 and stays silent, the second reaches 1 and
    // restores sound.
    if (wasEnabled == isEnabled()) return;
    AudioEngine& audio = AudioEngine::getInstance();
    if (!isEnabled()) {
        audio.pauseBackgroundMusic();
        audio.stopAllEffects();
        return;
    }
    if (!_pendingBGM.empty()) {
        // A copy is needed: playBGM takes its name by reference and clears _pendingBGM before
        // storing the name as current.
        std::string name = _pendingBGM;
        playBGM(name, _pendingLoop);
    } else {
        audio.resumeBackgroundMusic();
    }
}

void AudioManager::toggleEnable()
{
    setEnable(_enableCount == 0);
}

// Mute switches and volumes keep their values, and the engine is not told to stop anything.
void AudioManager::reset()
{
    _audioInfos.clear();
    _enableCount = 1;
    _currentBGM.clear();
    _pendingBGM.clear();
}

} // namespace pw
