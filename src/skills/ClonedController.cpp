#include "skills/ClonedController.h"

#include <vector>

#include "audio/AudioManager.h"
#include "characters/Hero.h"
#include "characters/ShareController.h"
#include "framework/MessageId.h"
#include "persistence/UserDataManager.h"
#include "skills/SkillMessages.h"
#include "skills/SkillSystem.h"
#include "world/UnitLayer.h"
#include "world/Universe.h"

namespace pw {

namespace {

constexpr const char* kClonedSound = "cloned";

void rotateHeroes(UnitLayer* layer, std::size_t times)
{
    for (std::size_t i = 0; layer && i < times; ++i) layer->changeHero();
}

} // namespace

bool ClonedController::isShown(Unit* hero)
{
    auto* character = dynamic_cast<Hero*>(hero);
    const ShareController* pair = character ? character->getShareController() : nullptr;
    return !pair || pair->getCurrentCharacter() == character;
}

bool ClonedController::skill()
{
    SkillSystem* system = getOwner();
    Universe* universe = Universe::getInstance();
    if (!system || !Hero::s_skillCloned || !universe->isEnable()) return false;
    auto* hero = dynamic_cast<Hero*>(system->getCurrentHero());
    if (!hero || !hero->getCanControl()) return false;
    const int state = hero->getCurrentState();
    if (state != static_cast<int>(CharacterState::Idle) && state != static_cast<int>(CharacterState::Move)) return false;
    UnitLayer* current = system->getCurrentUnitLayer();
    UnitLayer* reverse = system->getReverseUnitLayer();
    const std::vector<Unit*>& heroes = current->getHeroes();
    if (heroes.size() < 2) return false;

    // The hero next in turn is the first after the swap. Standing in the other
    // world she needs the worlds turned to her; when that cannot happen now
    // the swap is refused as a whole, rather than leaving control with a
    // twin nobody can see.
    auto* next = dynamic_cast<Hero*>(heroes[1]);
    const bool turnWorlds = !isShown(next);
    if (turnWorlds && (!universe->checkFlipRef() || !next || next->getFlipPermission() != 1)) return false;

    universe->dragCameraStop();
    const std::size_t count = heroes.size();
    for (UnitLayer* layer : {current, reverse}) {
        if (layer) layer->changeHero();
    }
    if (turnWorlds) {
        if (universe->flip() != 1) {
            // Checked above; kept whole all the same.
            for (UnitLayer* layer : {current, reverse}) rotateHeroes(layer, count - 1);
            return false;
        }
        // The turn belongs to the swap, not to the player's flips.
        UserDataManager::getInstance().addCurrentFlipTimes(-1);
    }
    UserDataManager::getInstance().addCurrentClonedTimes(1);
    AudioManager::getInstance().playSE(kClonedSound, false);
    _cloneFlag = !_cloneFlag;
    CloneToggledData record{_cloneFlag};
    universe->postMessage(MessageId::CloneToggled, &record);
    return true;
}

} // namespace pw
