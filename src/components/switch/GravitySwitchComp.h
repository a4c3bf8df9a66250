// The gravity token: touched by a hero who has the gravity-flip skill, it turns
// her gravity up (token upright, below 10 degrees) or down (upside down, above
// 170 degrees). In chapter 2 level 1 it stays invisible until that skill's item
// is taken.
#pragma once

#include "data/Direction.h"
#include "data/GameData.h"
#include "framework/Comp.h"
#include "world/Unit.h"

namespace pw {

struct DetectorChangedData;

class GravitySwitchComp : public Comp<Unit> {
    PW_COMP_RTTI(Comp<Unit>)

public:
    static constexpr float kFadeInDuration = 0.5f;

    // The unit's sound-effect component is not built yet: it plugs in here.
    using SoundEffectHook = void (*)(Unit* unit);
    static void setSoundEffectHook(SoundEffectHook hook);

    static GravitySwitchComp* create();
    ~GravitySwitchComp() override;

    void onCompEnter() override;
    void onCompExit() override;

    // Up below 10 degrees, Down above 170, None between (no such token is placed).
    static Direction getTargetGravity(float rotationDegrees);
    // The handler of DetectorChanged on the unit; true when the hero's gravity changed.
    bool onDetectorChanged(const DetectorChangedData& data);
    bool getWaitingForItem() const { return _waitingForItem; }

protected:
    GravitySwitchComp() = default;

private:
    void onItemEvent(int itemType, int itemEvent);

    Unit* _subscribedUnit = nullptr;
    bool _waitingForItem = false;
};

} // namespace pw
