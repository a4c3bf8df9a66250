// What the user data store needs from subsystems around it: the signed-in
// player's id, achievements and cloud upload (the services facade), the coin and
// energy counters on screen (the UI manager), the sound settings (audio) and the
// local clock. The owner of each installs its own; until then these defaults act.
#pragma once

#include <string>

namespace pw {

class UserDataSeam {
public:
    virtual ~UserDataSeam() = default;

    // The platform user id; "" while nobody is signed in.
    virtual std::string getPlatformUserId() const { return {}; }
    // The platform achievement of that name has been earned.
    virtual void reportAchievement(const std::string& /*name*/) {}
    // Called only with a signed-in player, after the file at `path` was written.
    virtual void uploadUserFile(const std::string& /*path*/) {}
    // Saves of the file at `path` keep failing (a full or read-only disk): the
    // player is told, once, that progress is not being kept.
    virtual void tellSavesFailing(const std::string& /*path*/) {}
    virtual void updateCoinsViews(int /*coins*/) {}
    virtual void updateEnergyViews(int /*energy*/) {}
    // Applies the stored silence flags; the default tells the audio manager.
    virtual void applySoundSettings(bool bgmSilent, bool seSilent);
    // The day number and the fourteen-digit local time of now (the local clock).
    virtual int getToday() const;
    virtual std::string getLocalTimeString() const;
};

} // namespace pw
