// One playing sound per unit, known by entity id: the unit may go while its
// sound plays, and a later unit never inherits the handle.
#include "components/UnitSound.h"

#include <map>
#include <string>

#include "audio/AudioManager.h"
#include "world/Unit.h"

namespace pw {

namespace {

std::map<int, int>& playing()
{
    static std::map<int, int> handles;
    return handles;
}

} // namespace

void playUnitSound(Unit* unit)
{
    if (!unit || !unit->getData()) return;
    const std::string id = unit->getData()->getString("soundID", "");
    if (id.empty()) return;
    stopUnitSound(unit);
    const int handle = AudioManager::getInstance().playSE(id, unit->getData()->getBool("isLoop", false));
    if (handle >= 0) playing()[unit->getEntityID()] = handle;
}

void stopUnitSound(Unit* unit)
{
    if (!unit) return;
    auto found = playing().find(unit->getEntityID());
    if (found == playing().end()) return;
    AudioManager::getInstance().stopSE(found->second);
    playing().erase(found);
}

} // namespace pw
