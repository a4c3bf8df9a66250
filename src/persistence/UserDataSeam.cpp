// Default behaviour of the user data store's outside hooks.
#include "persistence/UserDataSeam.h"

#include "app/LocalClock.h"
#include "audio/AudioManager.h"

namespace pw {

void UserDataSeam::applySoundSettings(bool bgmSilent, bool seSilent)
{
    AudioManager::getInstance().setBGMSilence(bgmSilent);
    AudioManager::getInstance().setSESilence(seSilent);
}

int UserDataSeam::getToday() const
{
    return LocalClock::getLocalDate();
}

std::string UserDataSeam::getLocalTimeString() const
{
    return LocalClock::getLocalTimeString();
}

} // namespace pw
