/*
 * Looks up a sound name in the unit's record and passes it to the audio manager with the record's
 * loop flag.
 */
#include "components/UnitSound.h"

#include "audio/AudioManager.h"
#include "world/Unit.h"

namespace pw {

void playUnitSound(Unit* unit)
{
    const GameDataPtr& data = unit ? unit->getData() : nullptr;
    const std::string sound = data ? data->getString("soundID", "") : std::string();
    if (!sound.empty()) AudioManager::getInstance().playSE(sound, data->getBool("isLoop", false));
}

} // namespace pw
