// The flash a switch, key, gravity token or item shows when it is used: asked
// for with LightEffect (0, type) on the unit. Type 1 is a burst of light that
// grows and fades over the unit's picture; other types are only remembered.
#pragma once

#include "framework/Comp.h"
#include "world/Unit.h"

namespace pw {

class LightEffectComp : public Comp<Unit> {
    PW_COMP_RTTI(Comp<Unit>)

public:
    enum LightEffectType { None = 0, Burst = 1 };
    static constexpr const char* kBurstPicture = "art/1.png";
    static constexpr int kBurstZOrder = 10;

    static LightEffectComp* create();
    bool init() { return true; }
    ~LightEffectComp() override;

    void onCompEnter() override;
    void onCompExit() override;

    void showLightEffect(LightEffectType type);
    LightEffectType getLightEffectType() const { return _lightEffectType; }

protected:
    LightEffectComp() = default;

private:
    LightEffectType _lightEffectType = None;
    Unit* _subscribedUnit = nullptr;
};

} // namespace pw
