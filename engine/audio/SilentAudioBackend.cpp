// Bookkeeping only: no device, no decoding. The file must still exist, so a
// missing sound fails the same way with or without an audio device.
#include "engine/audio/SilentAudioBackend.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "engine/base/Log.h"

namespace pw {
namespace {

// Matches on whole path parts: "jump.ogg" finds "/res/jump.ogg" but not "/res/highjump.ogg",
// because the character before the matched tail must be a slash.
bool matchesName(const std::string& path, const std::string& name)
{
    if (path == name) return true;
    // A path that isn't longer than the name has to leave here, or the unsigned subtractions below
    // would wrap. An empty name matches only an empty path, through the equality test above.
    if (name.empty() || path.size() <= name.size()) return false;
    return path.compare(path.size() - name.size(), name.size(), name) == 0 &&
           path[path.size() - name.size() - 1] == '/';
}

bool isRegularFile(const std::string& path)
{
    // Passing an error_code keeps the check from throwing on file system errors; such a path reads
    // as false and is then counted as a failed load.
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

} // namespace

// Only success is remembered. A loaded path is not looked up on disk again until it is erased from
// its set, while a failed one is checked on every call, so a file that appears later can still
// load.
bool SilentAudioBackend::loadLocked(std::unordered_set<std::string>& loaded, const std::string& path)
{
    if (loaded.count(path)) return true;
    if (!isRegularFile(path)) {
        ++_counters.failedLoads;
        // insert().second is true only the first time, so three failed tries of one path add 3 to
        // failedLoads but log one line. Effects and music share this set.
        if (_reportedFailures.insert(path).second) logWarning("audio: cannot load '" + path + "'");
        return false;
    }
    loaded.insert(path);
    return true;
}

// The pointer leads into the _effects vector, so it is good only while the lock is held and
// nothing is added or removed.
SilentAudioBackend::ActiveEffect* SilentAudioBackend::findLocked(unsigned id)
{
    auto it = std::find_if(_effects.begin(), _effects.end(), [id](const ActiveEffect& e) { return e.id == id; });
    return it == _effects.end() ? nullptr : &*it;
}

const SilentAudioBackend::ActiveEffect* SilentAudioBackend::findLocked(unsigned id) const
{
    auto it = std::find_if(_effects.begin(), _effects.end(), [id](const ActiveEffect& e) { return e.id == id; });
    return it == _effects.end() ? nullptr : &*it;
}

bool SilentAudioBackend::preloadBackgroundMusic(const std::string& path)
{
    std::lock_guard lock(_mutex);
    // Tested before counting, so calls after shutdown leave the counters as they were.
    if (_shutDown) return false;
    ++_counters.preloads;
    return loadLocked(_loadedMusic, path);
}

bool SilentAudioBackend::playBackgroundMusic(const std::string& path, bool loop)
{
    std::lock_guard lock(_mutex);
    if (_shutDown) return false;
    ++_counters.musicPlays;
    // A failed load returns before any music state changes, so the track that was playing carries
    // on; the attempt has already been counted in musicPlays.
    if (!loadLocked(_loadedMusic, path)) return false;
    _musicPath = path;
    _musicLoop = loop;
    _musicState = MusicState::Playing;
    return true;
}

void SilentAudioBackend::stopBackgroundMusic(bool releaseData)
{
    std::lock_guard lock(_mutex);
    if (_shutDown) return;
    ++_counters.musicStops;
    _musicState = MusicState::Stopped;
    // A plain stop keeps _musicPath, so a later stop with releaseData can still find the track to
    // release.
    if (releaseData && !_musicPath.empty()) {
        _loadedMusic.erase(_musicPath);
        _musicPath.clear();
    }
}

void SilentAudioBackend::pauseBackgroundMusic()
{
    std::lock_guard lock(_mutex);
    if (_shutDown) return;
    ++_counters.musicPauses;
    // Stopped music must stay Stopped here; marking it Paused would let a later resume start it.
    if (_musicState == MusicState::Playing) _musicState = MusicState::Paused;
}

void SilentAudioBackend::resumeBackgroundMusic()
{
    std::lock_guard lock(_mutex);
    if (_shutDown) return;
    ++_counters.musicResumes;
    if (_musicState == MusicState::Paused) _musicState = MusicState::Playing;
}

bool SilentAudioBackend::isBackgroundMusicPlaying() const
{
    std::lock_guard lock(_mutex);
    return _musicState == MusicState::Playing;
}

void SilentAudioBackend::setBackgroundMusicVolume(float volume)
{
    std::lock_guard lock(_mutex);
    _musicVolume = volume;
}

bool SilentAudioBackend::preloadEffect(const std::string& path)
{
    std::lock_guard lock(_mutex);
    if (_shutDown) return false;
    ++_counters.preloads;
    return loadLocked(_loadedEffects, path);
}

unsigned SilentAudioBackend::playEffect(const std::string& path, bool loop)
{
    std::lock_guard lock(_mutex);
    // The shutdown test comes first, so after shutdown the file is not checked and no failed load
    // is counted.
    if (_shutDown || !loadLocked(_loadedEffects, path)) return 0;
    unsigned id = _nextId++;
    if (_nextId == 0) _nextId = 1; // 0 means "no effect" to callers
    // The effect points at the map's own key, not at the caller's string, which may not outlive
    // the call. An unordered_map keeps its elements in place when it rehashes, so the pointer
    // holds as the map grows. try_emplace leaves an existing count alone: a second play finds 1
    // and makes it 2.
    auto count = _playCounts.try_emplace(path, 0U).first;
    ++count->second;
    _effects.push_back(ActiveEffect{id, &count->first, loop, false});
    ++_counters.effectPlays;
    return id;
}

void SilentAudioBackend::stopEffect(unsigned id)
{
    std::lock_guard lock(_mutex);
    ++_counters.effectStops;
    // An id that has already ended matches nothing, so the call changes only the counter.
    std::erase_if(_effects, [id](const ActiveEffect& e) { return e.id == id; });
}

void SilentAudioBackend::pauseEffect(unsigned id)
{
    std::lock_guard lock(_mutex);
    ++_counters.effectPauses;
    if (ActiveEffect* effect = findLocked(id)) effect->paused = true;
}

void SilentAudioBackend::resumeEffect(unsigned id)
{
    std::lock_guard lock(_mutex);
    ++_counters.effectResumes;
    if (ActiveEffect* effect = findLocked(id)) effect->paused = false;
}

void SilentAudioBackend::stopAllEffects()
{
    std::lock_guard lock(_mutex);
    ++_counters.stopAllEffects;
    _effects.clear();
}

void SilentAudioBackend::pauseAllEffects()
{
    std::lock_guard lock(_mutex);
    ++_counters.pauseAllEffects;
    // Marks only the effects active now; one started afterwards begins unpaused.
    for (ActiveEffect& effect : _effects) effect.paused = true;
}

void SilentAudioBackend::resumeAllEffects()
{
    std::lock_guard lock(_mutex);
    ++_counters.resumeAllEffects;
    for (ActiveEffect& effect : _effects) effect.paused = false;
}

void SilentAudioBackend::setEffectsVolume(float volume)
{
    std::lock_guard lock(_mutex);
    _effectsVolume = volume;
}

void SilentAudioBackend::unloadEffect(const std::string& path)
{
    std::lock_guard lock(_mutex);
    ++_counters.unloads;
    // The entry in _playCounts stays, because the counts cover the whole run and active effects
    // point at its keys.
    _loadedEffects.erase(path);
    // Effects playing from the data stop with it, as on a real device.
    std::erase_if(_effects, [&path](const ActiveEffect& e) { return *e.path == path; });
}

bool SilentAudioBackend::isEffectPlaying(unsigned id) const
{
    std::lock_guard lock(_mutex);
    const ActiveEffect* effect = findLocked(id);
    return effect && !effect->paused;
}

void SilentAudioBackend::update(float dt)
{
    (void)dt;
    std::lock_guard lock(_mutex);
    // The time passed plays no part: a one-shot effect goes at the first update that finds it
    // unpaused. Paused, it survives any number of updates, then goes at the next one after a
    // resume.
    std::erase_if(_effects, [](const ActiveEffect& e) { return !e.loop && !e.paused; });
}

// Setting the flag makes later plays and preloads fail, so the emptied sets stay empty. Counters,
// play counts, volumes and the music path are kept and can still be read. A repeated call changes
// nothing more.
void SilentAudioBackend::shutdown()
{
    std::lock_guard lock(_mutex);
    _shutDown = true;
    _effects.clear();
    _musicState = MusicState::Stopped;
    _loadedEffects.clear();
    _loadedMusic.clear();
}

SilentAudioBackend::Counters SilentAudioBackend::getCounters() const
{
    std::lock_guard lock(_mutex);
    return _counters;
}

std::string SilentAudioBackend::getMusicPath() const
{
    std::lock_guard lock(_mutex);
    return _musicPath;
}

bool SilentAudioBackend::isMusicLooping() const
{
    std::lock_guard lock(_mutex);
    return _musicLoop;
}

bool SilentAudioBackend::isMusicPaused() const
{
    std::lock_guard lock(_mutex);
    return _musicState == MusicState::Paused;
}

float SilentAudioBackend::getBackgroundMusicVolume() const
{
    std::lock_guard lock(_mutex);
    return _musicVolume;
}

float SilentAudioBackend::getEffectsVolume() const
{
    std::lock_guard lock(_mutex);
    return _effectsVolume;
}

bool SilentAudioBackend::isEffectLoaded(const std::string& name) const
{
    std::lock_guard lock(_mutex);
    return std::any_of(_loadedEffects.begin(), _loadedEffects.end(),
                       [&name](const std::string& path) { return matchesName(path, name); });
}

bool SilentAudioBackend::isMusicLoaded(const std::string& name) const
{
    std::lock_guard lock(_mutex);
    return std::any_of(_loadedMusic.begin(), _loadedMusic.end(),
                       [&name](const std::string& path) { return matchesName(path, name); });
}

unsigned SilentAudioBackend::getEffectPlayCount(const std::string& name) const
{
    std::lock_guard lock(_mutex);
    unsigned count = 0;
    // Several full paths can match one name: 2 plays of "a/jump.ogg" and 3 of "b/jump.ogg" give 5
    // for "jump.ogg".
    for (const auto& [path, plays] : _playCounts) {
        if (matchesName(path, name)) count += plays;
    }
    return count;
}

std::size_t SilentAudioBackend::getActiveEffectCount() const
{
    std::lock_guard lock(_mutex);
    return _effects.size();
}

// False for an ended id as well as a sounding one; an id is gone when isEffectPlaying is false
// too.
bool SilentAudioBackend::isEffectPaused(unsigned id) const
{
    std::lock_guard lock(_mutex);
    const ActiveEffect* effect = findLocked(id);
    return effect && effect->paused;
}

bool SilentAudioBackend::isShutDown() const
{
    std::lock_guard lock(_mutex);
    return _shutDown;
}

} // namespace pw
