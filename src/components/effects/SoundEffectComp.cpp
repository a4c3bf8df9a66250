/*
 * Plays the sound named in the unit's record and keeps the handle of the latest start, which is
 * the one stopSoundEffect() uses. Without a "soundID", playing does nothing.
 */
#include "components/effects/SoundEffectComp.h"

#include "audio/AudioManager.h"

namespace pw {

SoundEffectComp* SoundEffectComp::create()
{
    return new SoundEffectComp();
}

void SoundEffectComp::onCompEnter()
{
    Unit* unit = getOwner();
    const GameDataPtr& data = unit ? unit->getData() : GameDataPtr{};
    if (!data) return;
    _soundID = data->getString("soundID", "");
    _isLoop = data->getBool("isLoop", false);
}

void SoundEffectComp::playSoundEffect()
{
    playSoundEffect(_isLoop);
}

void SoundEffectComp::playSoundEffect(bool loop)
{
    if (_soundID.empty()) return;
    // Each start replaces the handle, so a sound started earlier is no longer reached by
    // stopSoundEffect().
    _soundHandle = AudioManager::getInstance().playSE(_soundID, loop);
}

void SoundEffectComp::stopSoundEffect()
{
    if (_soundHandle >= 0) AudioManager::getInstance().stopSE(_soundHandle);
    // A negative handle means nothing to stop, which makes a second stop harmless.
    _soundHandle = -1;
}

void SoundEffectComp::playOn(Unit* unit)
{
    if (auto* sound = unit ? unit->getComp<SoundEffectComp>() : nullptr) sound->playSoundEffect();
}

void SoundEffectComp::stopOn(Unit* unit)
{
    if (auto* sound = unit ? unit->getComp<SoundEffectComp>() : nullptr) sound->stopSoundEffect();
}

} // namespace pw
