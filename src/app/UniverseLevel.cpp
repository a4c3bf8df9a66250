/*
 * Forwards each call of the level seam to the Universe singleton, looked up anew every time, so
 * the object holds no state; only transitionOut adds a decision of its own.
 */
#include "app/UniverseLevel.h"

#include "world/Universe.h"

namespace pw {

void UniverseLevel::cleanSaveData(bool completed) { Universe::getInstance()->cleanSaveData(completed); }
void UniverseLevel::resumeGame() { Universe::getInstance()->resumeGame(); }

void UniverseLevel::transitionOut(std::function<void()> then)
{
    Universe* universe = Universe::getInstance();
    // Outside a level there is nothing to fade.
    if (!universe->getIsInit()) {
        // The continuation runs at once, before this call returns; an empty one is allowed.
        if (then) then();
        return;
    }
    universe->transitionOut(std::move(then));
}

void UniverseLevel::pickPieces(int mask) { Universe::getInstance()->pickPieces(mask); }
void UniverseLevel::willRecover() { Universe::getInstance()->willRecover(); }
GameMode UniverseLevel::getGameMode() const { return Universe::getInstance()->getGameMode(); }

} // namespace pw
