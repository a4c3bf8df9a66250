// The world's maker of characters: monsters as Character, heroes as Hero, the
// two heroes of one map object paired across the worlds, and triggers as
// Trigger.
#pragma once

#include "world/UnitLayer.h"

namespace pw {

class CharacterFactory : public UnitFactory {
public:
    static CharacterFactory& getInstance();
    // Makes every unit layer use this factory; once at start-up.
    static void install();

    Unit* createCharacter(World* world, const GameDataPtr& data) override;
    Unit* createHero(World* world, const GameDataPtr& data) override;
    // A Trigger built by the recipe of its name.
    Unit* createTrigger(World* world, const GameDataPtr& data) override;
    // A share controller for both, a share component on each, then the map's
    // "isShowBlack" (default true) decides which one shows.
    void pairHeroes(Unit* first, Unit* second, const GameDataPtr& data) override;
    // The hero controller's stop (pressed keys cleared) / the Idle state.
    void stopHero(Unit* hero) override;
    void idleHero(Unit* hero) override;
};

} // namespace pw
