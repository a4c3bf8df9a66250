// The game's front for music and sound effects, by the short names of the
// catalogue's "audio" entry. A nesting enable counter lets several reasons to be
// silent (the background, an advertisement) overlap: sound comes back only when
// every one of them has ended.
#pragma once

#include <map>
#include <string>

#include <json/value.h>

namespace pw {

class AudioManager {
public:
    struct AudioInfo {
        int type = 0; // 0 music, 1 effect
        std::string name;
        std::string path;
    };

    static AudioManager& getInstance();
    AudioManager(const AudioManager&) = delete;
    AudioManager& operator=(const AudioManager&) = delete;

    // Registers the entry's "bgm" and "effect" members (name -> file).
    void preload(const Json::Value& entry);
    void preloadBGM(const std::string& name, const std::string& file);
    void preloadSE(const std::string& name, const std::string& file);
    void unloadBGM(const std::string& name);
    void unloadSE(const std::string& name);
    bool hasBGM(const std::string& name) const;
    bool hasSE(const std::string& name) const;

    void playBGM(const std::string& name, bool loop);
    // The effect's id, or -1 when nothing plays.
    int playSE(const std::string& name, bool loop);
    void stopSE(int id);
    void stopAllEffects();
    void stopBGM();
    void pauseBGM();
    void resumeBGM();
    // The player's two sound switches (kept in the user file) mute; the two
    // volumes of the desktop settings (0..1, out-of-range values clamped) set
    // the level when not muted.
    void setBGMSilence(bool silent);
    void setSESilence(bool silent);
    void setMusicVolume(float volume);
    void setEffectVolume(float volume);
    float getMusicVolume() const { return _musicVolume; }
    float getEffectVolume() const { return _effectVolume; }

    void setEnable(bool enable);
    void toggleEnable();
    bool isEnabled() const { return _enableCount >= 1; }
    const std::string& getCurrentBGM() const { return _currentBGM; }

    // Forgets every registration and restores the counter; for tests.
    void reset();

private:
    AudioManager() = default;
    const AudioInfo* find(const std::string& name, int type) const;
    void applyVolumes() const;

    int _enableCount = 1;
    std::string _currentBGM;
    std::string _rootPath = "audio/";
    std::map<std::string, AudioInfo> _audioInfos;
    // Music asked for while silent, played when sound comes back.
    std::string _pendingBGM;
    bool _pendingLoop = false;
    bool _musicSilent = false;
    bool _effectsSilent = false;
    float _musicVolume = 1.0f;
    float _effectVolume = 1.0f;
};

} // namespace pw
