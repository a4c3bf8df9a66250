// The light flash the switch family asks of a unit's light-effect component.
#include "components/switch/LightEffectData.h"

#include "framework/MessageId.h"
#include "world/Unit.h"

namespace pw {

void postLightFlash(Unit* unit)
{
    if (!unit) return;
    LightEffectData data{0, 1};
    unit->postMessage(MessageId::LightEffect, &data);
}

} // namespace pw
