// The makers the recipes find by class name.
#include "components/effects/EffectComponents.h"

#include "components/ComponentAttach.h"
#include "components/effects/AutoRaiseConcaveComp.h"
#include "components/effects/AutoShieldComp.h"
#include "components/effects/HideBehideShieldComp.h"
#include "components/effects/LightEffectComp.h"
#include "components/effects/OneSideDoorComp.h"
#include "components/effects/ParticleComp.h"
#include "components/effects/SoundEffectComp.h"
#include "components/switch/GravitySwitchComp.h"
#include "world/TriggerComponentSeams.h"

namespace pw {

// Recipes look makers up by these strings, so each must stay exactly as the recipes spell it, even
// where the spelling is odd. Renaming a class does not require a new string, but changing a string
// cuts off the recipes that use it.
void registerEffectComponents()
{
    TriggerComponentSeams::registerMaker("SoundEffectComp", [](Unit* unit, const GameDataPtr&, int) {
        return attachComponent(unit, SoundEffectComp::create());
    });
    TriggerComponentSeams::registerMaker("LightEffectComp", [](Unit* unit, const GameDataPtr&, int) {
        return attachComponent(unit, LightEffectComp::create());
    });
    TriggerComponentSeams::registerMaker("ParticleComp", [](Unit* unit, const GameDataPtr&, int) {
        return attachComponent(unit, ParticleComp::create());
    });
    TriggerComponentSeams::registerMaker("AutoRaiseConcaveComp", [](Unit* unit, const GameDataPtr&, int) {
        return attachComponent(unit, AutoRaiseConcaveComp::create());
    });
    TriggerComponentSeams::registerMaker("AutoShieldComp", [](Unit* unit, const GameDataPtr&, int) {
        return attachComponent(unit, AutoShieldComp::create());
    });
    // The only maker here that uses the recipe's number. It is cast without a range check, so the
    // recipes' numbers and the values of HideBehideShieldComp::Type have to be kept in step.
    TriggerComponentSeams::registerMaker("HideBehideShieldComp", [](Unit* unit, const GameDataPtr&, int type) {
        return attachComponent(unit, HideBehideShieldComp::create(static_cast<HideBehideShieldComp::Type>(type)));
    });
    TriggerComponentSeams::registerMaker("OneSideDoorComp", [](Unit* unit, const GameDataPtr&, int) {
        return attachComponent(unit, OneSideDoorComp::create());
    });
    // Not a maker: this gives GravitySwitchComp the function to call for its sound. It is set
    // here, together with the makers, so registration has to run before a gravity switch can use
    // this hook.
    GravitySwitchComp::setSoundEffectHook(&SoundEffectComp::playOn);
}

} // namespace pw
