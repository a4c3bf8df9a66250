// A glass pane: it holds for "remainDuration" seconds after the hero lands on
// it, then lets go, fades and is gone for good. Resting (0), holding (1),
// dropping (2). A pane that is holding when the level is saved holds on for the
// time it had left when the level is recovered.
#pragma once

#include "data/GameData.h"
#include "framework/Comp.h"
#include "world/Unit.h"

namespace pw {

struct DetectorChangedData;

class GlassComp : public Comp<Unit> {
    PW_COMP_RTTI(Comp<Unit>)

public:
    static constexpr int kResting = 0;
    static constexpr int kHolding = 1;
    static constexpr int kDropping = 2;
    static constexpr const char* kRecoverState = "recover_state";
    static constexpr const char* kRecoverRemain = "recover_remain";

    // "dropAccelate" (250), "dropSpeed" (100), "remainDuration" (2.0),
    // "fadeOutDuration" (0.5).
    static GlassComp* create(const GameDataPtr& data);
    bool init(const GameDataPtr& data);
    ~GlassComp() override;

    void onCompEnter() override;
    void onCompUpdate(float dt) override;
    void onCompExit() override;

    int getGlassState() const { return _glassState; }
    float getDropGravity() const { return _dropAccelate; }
    float getDropSpeed() const { return _dropSpeed; }
    float getRemainDuration() const { return _remainDuration; }
    float getFadeOutDuration() const { return _fadeOutDuration; }

    // A resting pane starts holding; one that holds or has let go already is
    // not started again.
    void remain();
    // Lets go: nothing stands on it any more, it fades out and leaves.
    void drop();
    // A landing from above: the entity's feet over the pane and the two
    // overlapping sideways.
    void onDetectorChanged(const DetectorChangedData& data);

protected:
    GlassComp() = default;

private:
    void writeRecoverData();

    int _glassState = kResting;
    float _dropAccelate = 250.0f;
    float _dropSpeed = 100.0f;
    float _remainDuration = 2.0f;
    float _fadeOutDuration = 0.5f;
    bool _subscribed = false;
};

} // namespace pw
