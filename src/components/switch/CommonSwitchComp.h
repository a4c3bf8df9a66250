// The lever ("common_switch"): a button sprite on the unit's model that
// rotates to -buttonRotateAngle when the switch is On and back to 0 when Off.
#pragma once

#include "components/switch/SwitchComp.h"
#include "engine/base/RefPtr.h"
#include "engine/render/Sprite.h"

namespace pw {

class CommonSwitchComp : public SwitchComp {
    PW_COMP_RTTI(SwitchComp)

public:
    // Tag of the lever's rotation action: a new change stops the running one.
    static constexpr int kRotateActionTag = 231;
    static constexpr float kRotateDuration = 0.35f;

    static CommonSwitchComp* create(const GameDataPtr& data);
    bool init(const GameDataPtr& data);

    void onCompEnter() override;
    void onCompExit() override;
    void onSwitchStateChanged(State oldState, State newState) override;
    // The lever stands at its angle at once.
    void onSwitchStateRestored(State state) override;

    float getButtonRotateAngle() const { return _buttonRotateAngle; }
    // Null when the record names no button picture or the unit has no model.
    Sprite* getButton() const { return _button.get(); }

protected:
    CommonSwitchComp() = default;

private:
    float _buttonRotateAngle = 120.0f;
    // Held so a model torn down first leaves no dangling lever.
    RefPtr<Sprite> _button;
};

} // namespace pw
