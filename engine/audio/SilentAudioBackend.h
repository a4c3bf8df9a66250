// The back end that makes no sound but answers like a real one: effect ids,
// music state and volumes, plus counts of what was asked, so headless runs and
// the game's tests can check what would have sounded.
//
// Time: a looping effect plays until stopped; a non-looping one counts as
// playing until the next update(), which ends it unless it is paused. Music
// plays until stopped whether or not it loops, since its length is unknown.
#pragma once

#include <cstddef>
#include <mutex>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace pw {

class SilentAudioBackend final : public AudioBackend {
public:
    // How often each operation reached the back end (ignored calls included).
    struct Counters {
        unsigned musicPlays = 0;
        unsigned musicStops = 0;
        unsigned musicPauses = 0;
        unsigned musicResumes = 0;
        unsigned effectPlays = 0; // effects that got an id
        unsigned effectStops = 0;
        unsigned effectPauses = 0;
        unsigned effectResumes = 0;
        unsigned stopAllEffects = 0;
        unsigned pauseAllEffects = 0;
        unsigned resumeAllEffects = 0;
        unsigned preloads = 0; // effects and music
        unsigned unloads = 0;
        unsigned failedLoads = 0;
    };

    SilentAudioBackend() = default;

    const char* getName() const override { return "silent"; }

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

    // What a test reads. A "name" matches a full path equal to it or ending
    // in '/' + name, so tests can ask for "audio/ogg/jump.ogg" whatever the root.
    Counters getCounters() const;
    // The track last started ("" before any, or after a stop that released it).
    std::string getMusicPath() const;
    bool isMusicLooping() const;
    bool isMusicPaused() const;
    float getBackgroundMusicVolume() const;
    float getEffectsVolume() const;
    bool isEffectLoaded(const std::string& name) const;
    bool isMusicLoaded(const std::string& name) const;
    // Effects started with a path matching name, over the whole run.
    unsigned getEffectPlayCount(const std::string& name) const;
    // Effects not yet ended or stopped, paused ones included.
    std::size_t getActiveEffectCount() const;
    bool isEffectPaused(unsigned id) const;
    bool isShutDown() const;

private:
    struct ActiveEffect {
        unsigned id = 0;
        const std::string* path = nullptr; // a key of _playCounts, which never loses one
        bool loop = false;
        bool paused = false;
    };
    enum class MusicState { Stopped, Playing, Paused };

    // Callers hold _mutex.
    bool loadLocked(std::unordered_set<std::string>& loaded, const std::string& path);
    ActiveEffect* findLocked(unsigned id);
    const ActiveEffect* findLocked(unsigned id) const;

    // One lock for everything: preloadEffect comes from the preload thread and
    // nothing here does real work while holding it.
    mutable std::mutex _mutex;
    bool _shutDown = false;
    Counters _counters;
    std::unordered_set<std::string> _loadedEffects;
    std::unordered_set<std::string> _loadedMusic;
    std::unordered_set<std::string> _reportedFailures;
    std::unordered_map<std::string, unsigned> _playCounts;
    std::vector<ActiveEffect> _effects;
    unsigned _nextId = 1;
    std::string _musicPath;
    bool _musicLoop = false;
    MusicState _musicState = MusicState::Stopped;
    float _musicVolume = 1.0f;
    float _effectsVolume = 1.0f;
};

} // namespace pw
