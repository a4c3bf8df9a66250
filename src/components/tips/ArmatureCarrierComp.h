// The skeletal animation a story prop plays as its relay step: the prop shows
// and plays its named movement once; the aux component hears it finish.
#pragma once

#include <string>

#include "data/GameData.h"
#include "framework/Comp.h"
#include "world/Unit.h"

namespace pw {

class ArmatureCarrierComp : public Comp<Unit> {
    PW_COMP_RTTI(Comp<Unit>)

public:
    // "animationName" (""), followed by the worn skin's name when "useSkin".
    static ArmatureCarrierComp* create(const GameDataPtr& data);
    bool init(const GameDataPtr& data);

    // "visible" (false), "back" (mirrored, false), "float" (bobs, false),
    // "concave" (drawn above both worlds from the next frame, true).
    void onCompEnter() override;

    void playArmature();
    const std::string& getArmatureName() const { return _armatureName; }

protected:
    ArmatureCarrierComp() = default;

private:
    std::string _armatureName;
    GameDataPtr _data;
};

} // namespace pw
