// The one seam between the engine's audio front and whatever makes the sound:
// SDL_mixer on a real device, or the silent back end that only keeps books
// (headless runs, tests, a machine without an audio device).
//
// Paths reaching a back end are already resolved to full file names by the
// front. Every call comes from the main thread except preloadEffect, which the
// preload thread may call while the main thread plays.
#pragma once

#include <string>

namespace pw {

class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    // "sdl_mixer" or "silent"; for the log and for tests.
    virtual const char* getName() const = 0;

    // Music: one track at a time. A track that cannot be loaded logs one line
    // naming it and gives false; the music that was playing goes on.
    virtual bool preloadBackgroundMusic(const std::string& path) = 0;
    virtual bool playBackgroundMusic(const std::string& path, bool loop) = 0;
    virtual void stopBackgroundMusic(bool releaseData) = 0;
    virtual void pauseBackgroundMusic() = 0;
    virtual void resumeBackgroundMusic() = 0;
    // Sounding now: false when stopped, ended or paused.
    virtual bool isBackgroundMusicPlaying() const = 0;
    // Volumes arrive clamped to 0..1.
    virtual void setBackgroundMusicVolume(float volume) = 0;

    // Effects. preloadEffect is safe from the preload thread.
    virtual bool preloadEffect(const std::string& path) = 0;
    // A new id on every call, never 0; 0 when the file cannot be loaded or no
    // channel is free.
    virtual unsigned playEffect(const std::string& path, bool loop) = 0;
    // An id that has ended, was stopped, or never existed is ignored.
    virtual void stopEffect(unsigned id) = 0;
    virtual void pauseEffect(unsigned id) = 0;
    virtual void resumeEffect(unsigned id) = 0;
    virtual void stopAllEffects() = 0;
    virtual void pauseAllEffects() = 0;
    virtual void resumeAllEffects() = 0;
    virtual void setEffectsVolume(float volume) = 0;
    // Forgets the loaded data; an effect still playing from it stops.
    virtual void unloadEffect(const std::string& path) = 0;
    // Sounding now: false once ended, stopped, or while paused.
    virtual bool isEffectPlaying(unsigned id) const = 0;

    // Once per frame on the main thread: retires effects that have ended.
    virtual void update(float dt) = 0;
    // Stops everything, frees the data and closes the device. Safe twice;
    // every call afterwards does nothing and plays nothing.
    virtual void shutdown() = 0;
};

} // namespace pw
