// The sound a puzzle object makes on demand: the record's "soundID" played
// through the audio manager, once or looping. Switches, items, stones and the
// other objects that sound find their unit's first one and play it.
#pragma once

#include <string>

#include "framework/Comp.h"
#include "world/Unit.h"

namespace pw {

class SoundEffectComp : public Comp<Unit> {
    PW_COMP_RTTI(Comp<Unit>)

public:
    static SoundEffectComp* create();
    bool init() { return true; }

    // Reads "soundID" ("") and "isLoop" (false) from the unit's record.
    void onCompEnter() override;

    // With isLoop. A sound still playing is not stopped.
    void playSoundEffect();
    void playSoundEffect(bool loop);
    // Stops the sound started last.
    void stopSoundEffect();

    const std::string& getSoundID() const { return _soundID; }
    bool getIsLoop() const { return _isLoop; }
    int getSoundHandle() const { return _soundHandle; }

    // The unit's first sound-effect component played, if it has one.
    static void playOn(Unit* unit);
    static void stopOn(Unit* unit);

protected:
    SoundEffectComp() = default;

private:
    std::string _soundID;
    bool _isLoop = false;
    int _soundHandle = -1;
};

} // namespace pw
