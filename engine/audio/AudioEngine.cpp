// The audio front: name resolution, the enable switch and volumes live here,
// so both back ends behave the same for a missing file or a disabled engine.
#include "engine/audio/AudioEngine.h"

#include "engine/audio/SdlMixerAudioBackend.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

namespace pw {
namespace {

float clampVolume(float volume)
{
    if (!(volume > 0.0f)) return 0.0f; // NaN too
    return volume > 1.0f ? 1.0f : volume;
}

} // namespace

AudioEngine& AudioEngine::getInstance()
{
    static AudioEngine instance;
    return instance;
}

// Starting silent means _backend can be called before startDefault; useBackend likewise swaps a
// null for the silent one.
AudioEngine::AudioEngine() : _backend(std::make_unique<SilentAudioBackend>()) {}

AudioEngine::~AudioEngine()
{
    shutdown();
}

bool AudioEngine::startDefault(bool headless)
{
    // The device must be free before SDL_mixer can open it again.
    _backend->shutdown();
    // Only an opened device gives true. A headless start returns false without a warning, a failed
    // open returns false with one, and both end on the silent back end.
    if (!headless) {
        std::string failure;
        if (auto mixer = SdlMixerAudioBackend::open(failure)) {
            useBackend(std::move(mixer));
            return true;
        }
        logWarning("audio: cannot open an audio device (" + failure + "); sound is off");
    }
    useBackend(std::make_unique<SilentAudioBackend>());
    return false;
}

void AudioEngine::useBackend(std::unique_ptr<AudioBackend> backend)
{
    _backend->shutdown();
    _backend = backend ? std::move(backend) : std::make_unique<SilentAudioBackend>();
    // The new back end knows nothing of volumes set earlier, so the stored ones are passed on.
    _backend->setBackgroundMusicVolume(_musicVolume);
    _backend->setEffectsVolume(_effectsVolume);
    // The paused track belonged to the old back end. A pending track is kept, since its path is
    // stored here and can start on the new one.
    _musicHeldByDisable = false;
    std::lock_guard lock(_pathMutex);
    // Pointers that resolve returned earlier end here. Files that were missing are reported
    // afresh.
    _resolvedPaths.clear();
    _reportedMissing.clear();
}

void AudioEngine::shutdown()
{
    _backend->shutdown();
    _musicHeldByDisable = false;
    // Without this, enabling the engine later would still ask for the track requested while it was
    // disabled.
    _hasPendingMusic = false;
}

void AudioEngine::update(float dt)
{
    _backend->update(dt);
}

// Keeps each successful lookup, under a lock because preloadEffect may run on the preload thread.
// Callers use the returned pointer after the lock is gone, so _resolvedPaths must be a container
// that leaves its elements in place when others are added. Failures are not kept: a file that
// turns up later is found, though its absence is logged once.
const std::string* AudioEngine::resolve(const std::string& file)
{
    std::lock_guard lock(_pathMutex);
    if (auto it = _resolvedPaths.find(file); it != _resolvedPaths.end()) return &it->second;
    FileUtils& files = FileUtils::getInstance();
    // An absolute name comes back unchanged even when missing, hence the second check.
    std::string path = files.fullPathForFilename(file);
    if (path.empty() || !files.isFileExist(path)) {
        if (_reportedMissing.insert(file).second) logWarning("audio: file not found: '" + file + "'");
        return nullptr;
    }
    return &_resolvedPaths.emplace(file, std::move(path)).first->second;
}

// --- Music -------------------------------------------------------------------

bool AudioEngine::preloadBackgroundMusic(const std::string& file)
{
    const std::string* path = resolve(file);
    return path && _backend->preloadBackgroundMusic(*path);
}

bool AudioEngine::playBackgroundMusic(const std::string& file, bool loop)
{
    const std::string* path = resolve(file);
    if (!path) return false;
    if (!_enabled) {
        // Only the latest request is remembered, and true here means accepted, not loaded;
        // setEnabled starts the track.
        _hasPendingMusic = true;
        _pendingMusicPath = *path;
        _pendingMusicLoop = loop;
        _musicHeldByDisable = false; // the new track replaces the paused one
        return true;
    }
    return _backend->playBackgroundMusic(*path, loop);
}

void AudioEngine::stopBackgroundMusic(bool releaseData)
{
    // Both flags are cleared so that enabling later neither starts nor resumes anything.
    _hasPendingMusic = false;
    _musicHeldByDisable = false;
    _backend->stopBackgroundMusic(releaseData);
}

void AudioEngine::pauseBackgroundMusic()
{
    // While disabled the music is already paused; this only keeps it paused
    // after enabling. A track asked for while disabled still starts.
    if (!_enabled) {
        _musicHeldByDisable = false;
        return;
    }
    _backend->pauseBackgroundMusic();
}

void AudioEngine::resumeBackgroundMusic()
{
    if (!_enabled) {
        // Put off until setEnabled, which resumes the music unless a newly requested track takes
        // its place.
        _musicHeldByDisable = true;
        return;
    }
    _backend->resumeBackgroundMusic();
}

bool AudioEngine::isBackgroundMusicPlaying() const
{
    return _backend->isBackgroundMusicPlaying();
}

void AudioEngine::setBackgroundMusicVolume(float volume)
{
    _musicVolume = clampVolume(volume);
    _backend->setBackgroundMusicVolume(_musicVolume);
}

// --- Effects -----------------------------------------------------------------

bool AudioEngine::preloadEffect(const std::string& file)
{
    // Does not look at _enabled, so effects can be loaded while the sound is off.
    const std::string* path = resolve(file);
    return path && _backend->preloadEffect(*path);
}

unsigned AudioEngine::playEffect(const std::string& file, bool loop)
{
    const std::string* path = resolve(file);
    // The name is resolved before the switch is tested, so a missing file is logged even while
    // disabled.
    if (!path || !_enabled) return 0;
    return _backend->playEffect(*path, loop);
}

void AudioEngine::stopEffect(unsigned id)
{
    _backend->stopEffect(id);
}

void AudioEngine::pauseEffect(unsigned id)
{
    _backend->pauseEffect(id);
}

void AudioEngine::resumeEffect(unsigned id)
{
    // Dropped rather than put off: disabling stops the effects, so none is left to resume.
    if (_enabled) _backend->resumeEffect(id);
}

void AudioEngine::stopAllEffects()
{
    _backend->stopAllEffects();
}

void AudioEngine::pauseAllEffects()
{
    _backend->pauseAllEffects();
}

void AudioEngine::resumeAllEffects()
{
    if (_enabled) _backend->resumeAllEffects();
}

void AudioEngine::setEffectsVolume(float volume)
{
    _effectsVolume = clampVolume(volume);
    _backend->setEffectsVolume(_effectsVolume);
}

void AudioEngine::unloadEffect(const std::string& file)
{
    if (const std::string* path = resolve(file)) _backend->unloadEffect(*path);
}

bool AudioEngine::isEffectPlaying(unsigned id) const
{
    return _backend->isEffectPlaying(id);
}

// --- Enable switch -----------------------------------------------------------

void AudioEngine::setEnabled(bool enabled)
{
    // A second disable must not get through: it would find the music already paused, clear
    // _musicHeldByDisable, and enabling would no longer resume it.
    if (enabled == _enabled) return;
    _enabled = enabled;
    if (!enabled) {
        // Music the game had paused itself is not playing here, so it stays paused after enabling.
        _musicHeldByDisable = _backend->isBackgroundMusicPlaying();
        if (_musicHeldByDisable) _backend->pauseBackgroundMusic();
        _backend->stopAllEffects();
        return;
    }
    // A pending track outranks the paused one. If track A is paused by disabling and B is then
    // requested, enabling starts B and leaves A.
    if (_hasPendingMusic) {
        _hasPendingMusic = false;
        _backend->playBackgroundMusic(_pendingMusicPath, _pendingMusicLoop);
    } else if (_musicHeldByDisable) {
        _backend->resumeBackgroundMusic();
    }
    // Needed after the pending branch as well, since a resume call made while disabled may have
    // set the flag again.
    _musicHeldByDisable = false;
}

} // namespace pw
