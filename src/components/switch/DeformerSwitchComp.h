// The turntable ("deformer_switch"): a disk that turns a quarter round on each
// change and refuses to turn while the deformer it drives cannot change shape.
// It keeps a rotation counter in the unit's data across saves.
#pragma once

#include "components/switch/SwitchComp.h"

namespace pw {

class DeformerComp;

class DeformerSwitchComp : public SwitchComp {
    PW_COMP_RTTI(SwitchComp)

public:
    static constexpr float kTurnDuration = 0.3f;
    static constexpr float kTurnAngle = 90.0f;

    static DeformerSwitchComp* create(const GameDataPtr& data);

    void onCompEnter() override;
    void onCompUpdate(float dt) override;
    void onCompExit() override;
    void onSwitchStateChangedBegan() override;
    void onSwitchStateChanged(State oldState, State newState) override;

    int getRotationCount() const { return _rotationCount; }
    float getDiskRotateAngle() const { return _diskRotateAngle; }
    // The deformer found among the observers of this switch id, or null.
    DeformerComp* getDeformer() const;
    // Phase 0 of SaveLoadPhase: the counter goes into the unit's data.
    void writeRotationCount();

protected:
    DeformerSwitchComp() = default;

private:
    void findDeformer();

    int _rotationCount = 0;
    float _diskRotateAngle = 90.0f;
    DeformerComp* _deformer = nullptr;
    // The unit the deformer belongs to, by id: it may vanish before the switch.
    int _deformerUnitID = -1;
};

} // namespace pw
