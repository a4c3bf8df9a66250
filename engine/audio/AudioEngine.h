// The engine's audio front: one music channel and many effects with ids, over
// whichever back end was chosen (SDL_mixer, or the silent one for headless runs
// and tests). The game's own audio manager calls this and nothing below it.
//
// Threads: preloadEffect may run on the preload thread while the main thread
// plays; every other call is main-thread only. Choose the back end before the
// preload thread starts, since the back end is not swapped under a preload.
#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "engine/audio/AudioBackend.h"

namespace pw {

class AudioEngine {
public:
    // Made on first use with a silent back end, so calls before startDefault
    // are answered (and checked for missing files) without a device.
    static AudioEngine& getInstance();

    AudioEngine(const AudioEngine&) = delete;
    AudioEngine& operator=(const AudioEngine&) = delete;

    // SDL_mixer unless headless or no audio device opens; then the silent back
    // end, with one logged line when a device was wanted. True with a device.
    bool startDefault(bool headless);
    // Shuts the current back end down and takes this one (null: a silent one).
    // The new back end starts with fresh books: nothing loaded, no ids, the
    // once-per-name missing-file log forgotten; volumes are carried over.
    void useBackend(std::unique_ptr<AudioBackend> backend);
    AudioBackend& getBackend() { return *_backend; }
    // At exit, before SDL itself quits: stops everything and closes the
    // device. Safe twice; afterwards nothing plays until startDefault/useBackend.
    void shutdown();
    // Once per frame on the main thread: retires effects that have ended.
    void update(float dt);

    // Music. Playing a track always starts it from the beginning, even the one
    // already playing; the game's manager is the one that avoids repeats.
    // False when the file is missing or cannot be decoded.
    bool preloadBackgroundMusic(const std::string& file);
    bool playBackgroundMusic(const std::string& file, bool loop = true);
    // releaseData frees the decoded track; otherwise a later play reuses it.
    void stopBackgroundMusic(bool releaseData = false);
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();
    // Sounding now: false when stopped, ended, paused or disabled.
    bool isBackgroundMusicPlaying() const;
    // Clamped to 0..1 (NaN reads as 0).
    void setBackgroundMusicVolume(float volume);
    float getBackgroundMusicVolume() const { return _musicVolume; }

    // Effects. Ids are never 0 and never repeat; 0 means nothing plays (file
    // missing or undecodable, sound disabled, or every channel busy).
    bool preloadEffect(const std::string& file);
    unsigned playEffect(const std::string& file, bool loop = false);
    // Unknown, ended and stopped ids are ignored.
    void stopEffect(unsigned id);
    void pauseEffect(unsigned id);
    void resumeEffect(unsigned id);
    void stopAllEffects();
    void pauseAllEffects();
    void resumeAllEffects();
    void setEffectsVolume(float volume);
    float getEffectsVolume() const { return _effectsVolume; }
    void unloadEffect(const std::string& file);
    // Sounding now: false once ended or stopped, and while paused.
    bool isEffectPlaying(unsigned id) const;

    // While disabled nothing sounds: disabling pauses the music and stops every
    // effect; play calls then give 0 / do nothing, but the last music track
    // asked for is remembered and starts when sound is enabled again (an
    // advertisement must not cost the level its music). Enabling with no such
    // request resumes the music that disabling paused.
    void setEnabled(bool enabled);
    bool isEnabled() const { return _enabled; }

private:
    AudioEngine();
    ~AudioEngine();

    // The full path of a game file name, or null (logged once per name) when
    // the file does not exist. Cached: the search paths are set once at launch.
    const std::string* resolve(const std::string& file);

    std::unique_ptr<AudioBackend> _backend;
    float _musicVolume = 1.0f;
    float _effectsVolume = 1.0f;

    bool _enabled = true;
    // Music asked for while disabled, started on enabling.
    bool _hasPendingMusic = false;
    std::string _pendingMusicPath;
    bool _pendingMusicLoop = false;
    // Music that disabling paused, resumed on enabling.
    bool _musicHeldByDisable = false;

    // Both threads resolve names. Entries are never erased while the preload
    // thread may run, so a pointer to a cached path stays valid.
    std::mutex _pathMutex;
    std::unordered_map<std::string, std::string> _resolvedPaths;
    std::unordered_set<std::string> _reportedMissing;
};

} // namespace pw
